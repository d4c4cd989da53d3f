/*
 * Formats the schedule lists' half-hour captions and the bar-separated list of lines an e-mail
 * goes out for, and checks a line in it.
 */
#include "monitor/notify/settings/ScheduleText.h"

namespace settingsdialog {

std::string SlotEntryText(int slot) {
    const int hour = slot / 2;
    // Slot 0 gives 12:00am, slot 25 gives 12:30pm, slot 47 gives 11:30pm.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(shown) + (slot % 2 ? ":30" : ":00") + (hour < 12 ? "am" : "pm");
}

std::string MailLinesText(const std::vector<bool>& ticked) {
    std::string text = "|";
    for (std::size_t i = 0; i < ticked.size(); ++i)
        if (ticked[i]) text += std::to_string(i + 1) + "|";
    return text;
}

bool MailLineNamed(const std::string& stored, int line) {
    return stored.find("|" + std::to_string(line) + "|") != std::string::npos;
}

}  // namespace settingsdialog
