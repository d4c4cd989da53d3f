#pragma once
// The texts of the schedule lists and of the lines an e-mail goes out for.
#include <string>
#include <vector>

namespace settingsdialog {

inline constexpr int kSlotsPerDay = 48;

// Entry k of a schedule list: the time k half hours after midnight as
// "h:mmam/pm" (12:00am, 12:30am, 1:00am ... 11:30pm).
std::string SlotEntryText(int slot);

// [Email] MailOnlyLines for the ticked lines (ticked[0] is line 1): a bar,
// then each ticked line's number and a bar ("|1|3|"); one bar for none.
std::string MailLinesText(const std::vector<bool>& ticked);
// Whether the stored text names the line between two bars.
bool MailLineNamed(const std::string& stored, int line);

}  // namespace settingsdialog
