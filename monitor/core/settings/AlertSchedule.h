#pragma once
// When each kind of alert (speech, paging, mail) may sound: a start and an
// end chosen from 48 half-hour slots of the day. Equal texts mean always; an
// end of midnight after another start means until the end of the day.
#include <string>

namespace settings {

struct AlertSchedule {
    int SpeechStartSlot = 0;
    int SpeechEndSlot = 0;
    int PageStartSlot = 0;
    int PageEndSlot = 0;
    int MailStartSlot = 0;
    int MailEndSlot = 0;
    std::string SpeechStart = "00:00";
    std::string SpeechEnd = "00:00";
    std::string PageStart = "00:00";
    std::string PageEnd = "00:00";
    std::string MailStart = "00:00";
    std::string MailEnd = "00:00";
};

// A stored slot outside 0..47 (a hand-edited file) counts as slot 0, so
// the texts always name a time of day.
int ValidSlot(int slot);
// A schedule of "hh:mm" texts and their slots is in force at now ("hh:mm"):
// equal slots always; a start later than the end spans midnight, as the
// usual after-hours choice (10:00pm to 6:00am) does. Speech, paging and
// mail all ask this one rule.
bool InSchedule(const std::string& start, const std::string& end, int startSlot, int endSlot,
                const std::string& now);

// "hh:mm" of a slot: slot 0 is 00:00, 1 is 00:30, 47 is 23:30.
std::string SlotText(int slot);
// The end text of a start/end pair: "23:59" for an end slot of 0 after
// another start, else the slot's own text.
std::string EndSlotText(int startSlot, int endSlot);

}  // namespace settings
