/*
 * Turns half-hour slot numbers into zero-padded "hh:mm" texts and tests whether a time falls
 * within a start/end window. Because the texts are padded, plain string order matches time order.
 */
#include "monitor/core/settings/AlertSchedule.h"

#include <cstdio>

namespace settings {

int ValidSlot(int slot) { return slot < 0 || slot > 47 ? 0 : slot; }

bool InSchedule(const std::string& start, const std::string& end, int startSlot, int endSlot,
                const std::string& now) {
    if (startSlot == endSlot) return true;
    if (start <= end) return start <= now && now <= end;
    // For a window of 22:00 to 06:00, the time 23:15 passes the first test and 05:00 passes the
    // second.
    return now >= start || now <= end;
}

std::string SlotText(int slot) {
    slot = ValidSlot(slot);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%s", slot / 2, slot % 2 == 1 ? "30" : "00");
    return text;
}

std::string EndSlotText(int startSlot, int endSlot) {
    if (startSlot != endSlot && endSlot == 0) return "23:59";
    return SlotText(endSlot);
}

}  // namespace settings
