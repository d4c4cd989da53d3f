// The alert rules as tables: schedules, spoken texts, dial strings and
// the alpha page texts.
#include "monitor/notify/alerts/AlertTexts.h"

#include "monitor/notify/paging/DialString.h"

#include <gtest/gtest.h>

namespace notify {
namespace {

// Each case gives the window as text and as half-hour slots, plus the time to test. Both ends
// count as inside, as the 08:00 and 17:00 cases show.
TEST(AlertTexts, ScheduleTable) {
    struct Case {
        const char* start;
        const char* end;
        int startSlot, endSlot;
        const char* now;
        bool in;
    };
    const Case cases[] = {
        {"08:00", "17:00", 16, 34, "08:00", true},  {"08:00", "17:00", 16, 34, "17:00", true},
        {"08:00", "17:00", 16, 34, "17:01", false}, {"08:00", "17:00", 16, 34, "07:59", false},
        {"00:00", "00:00", 0, 0, "03:15", true},    {"12:00", "12:00", 24, 24, "23:59", true},
        {"09:00", "23:59", 18, 0, "23:45", true},   {"09:00", "23:59", 18, 0, "08:30", false},
        // Across midnight: from 22:30 to 06:00.
        {"22:30", "06:00", 45, 12, "23:10", true},  {"22:30", "06:00", 45, 12, "00:00", true},
        {"22:30", "06:00", 45, 12, "06:00", true},  {"22:30", "06:00", 45, 12, "06:01", false},
        {"22:30", "06:00", 45, 12, "12:00", false}, {"22:30", "06:00", 45, 12, "22:29", false},
    };
    // The message names the window and the time of a failing case.
    for (const Case& c : cases)
        EXPECT_EQ(InSchedule(c.start, c.end, c.startSlot, c.endSlot, c.now), c.in)
            << c.start << "-" << c.end << " at " << c.now;
}

// repeat sets how many times "name on line N" is said. Above one, each copy is led by ", "; at one
// there is no leading comma; at zero only ". " is left.
TEST(AlertTexts, SpokenTextTable) {
    struct Case {
        const char* name;
        const char* number;
        const char* line;
        int repeat;
        const char* spoken;
    };
    const Case cases[] = {
        {"John Smith", "(555) 123-4567", "3", 2, ", john smith on line 3, john smith on line 3. "},
        {"John Smith", "(555) 123-4567", "3", 1, "john smith on line 3. "},
        {"Unknown Name", "5551234567", "1", 1, "5 5 5 1 2 3 4 5 6 7  on line 1. "},
        // The shown number is spoken by its digits, whatever the mask adds.
        {"Private Name", "(555) 123-4567", "2", 1, "5 5 5 1 2 3 4 5 6 7  on line 2. "},
        {"LONG DISTANCE", "555-0100", "4", 1, "5 5 5 0 1 0 0  on line 4. "},
        // No digits to say: the name it is.
        {"Private Name", "Private", "1", 1, "private name on line 1. "},
        {"Mary", "Unknown", "2", 0, ". "},
        {"Mary", "Unknown", "2", 3, ", mary on line 2, mary on line 2, mary on line 2. "},
    };
    for (const Case& c : cases) EXPECT_EQ(SpokenText(c.name, c.number, c.line, c.repeat), c.spoken) << c.name;
}

TEST(AlertTexts, DialStringsCarryOnlyDialCharacters) {
    EXPECT_EQ(DialCharacters("(555) 123-4567"), "5551234567");
    // Only dial characters survive: the A and H of "ATH" go while its T stays, and CR and LF are
    // dropped.
    EXPECT_EQ(DialCharacters("9,W*70#P!@t\r\nATH"), "9,W*70#P!@tT");
    EXPECT_EQ(DialCharacters("5~5", "~\r"), "5~5") << "a configured pause character stays, a CR never";
    const NumericPageSettings s{"9", "555-1000", ",,,,", "#\r", false};
    // Built from s, the text is 9, then the pager number's digits 5551000, the pauses, the
    // caller's digits and "#\r".
    EXPECT_EQ(NumericPageText(s, "(555) 123-4567", false), "95551000,,,,5551234567#\r");
    // The true flag marks a caller without digits, who is paged as 1234567.
    EXPECT_EQ(NumericPageText(s, "Private", true), "95551000,,,,1234567#\r");
    NumericPageSettings stamped = s;
    stamped.stamp = true;
    // With stamp set, "0*" goes before the caller's digits, and the CR after the number is
    // dropped.
    EXPECT_EQ(NumericPageText(stamped, "555-0100\r", false), "95551000,,,,0*5550100#\r");
    // The wait is 7000 ms plus 2000 ms per comma: four commas give 15000 and three give 13000.
    EXPECT_EQ(NumericPageWaitMs(",,,,"), 15000);
    EXPECT_EQ(NumericPageWaitMs(",,,"), 13000);
}

TEST(AlertTexts, AlphaPageTexts) {
    const std::string stamp = "Dec 15, 2024  09:12am";
    // The wrapped form: the name right-aligned in 16, the number centred
    // in 20 (halves to even), then the stamp.
    EXPECT_EQ(AlphaPageText("Petra Lindqvo", true, "(555) 123-4567", "1", stamp, true),
              "   Petra Lindqvo    (555) 1234567   " + stamp);
    // An empty name becomes "Unknown Name". "Private" centred in 20 leaves 13 spare columns; half
    // of that, 6.5, rounds half-even to 6, so 6 spaces go before it and 7 after.
    EXPECT_EQ(AlphaPageText("", false, "Private", "2", stamp, true),
              "    Unknown Name      Private       " + stamp);
    // Names longer than 16 characters are cut to 16.
    EXPECT_EQ(AlphaPageText("A Very Long Caller Name", false, "555", "2", stamp, true).substr(0, 16),
              "A Very Long Call");
    EXPECT_EQ(AlphaPageText("Petra Lindqvo", true, "(555) 123-4567", "1", stamp, false),
              "Petra Lindqvo at (555) 1234567 Line 1 " + stamp);
    // With it false the join is " - ", and a stamp that already starts with a space gets no second
    // one.
    EXPECT_EQ(AlphaPageText("Jo", false, "(555) 123-4567", "3", " " + stamp, false),
              "Jo - (555) 1234567 Line 3 " + stamp);
}

TEST(AlertTexts, RoundingAndLogTime) {
    // Halves go to the even neighbour: 229.5 to 230, 2.5 to 2 and 3.5 to 4.
    EXPECT_EQ(RoundHalfEven(229.5), 230);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    platform::LocalDateTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 5;
    t.hour = 21;
    t.minute = 7;
    // The log time has a leading space, a zero-padded day, a 12-hour hour without padding and AM
    // or PM; HourMinuteText gives the same time in 24-hour form.
    EXPECT_EQ(PagerLogTime(t), " Mar 05, 2024  9:07 PM");
    EXPECT_EQ(HourMinuteText(t), "21:07");
}

}  // namespace
}  // namespace notify
