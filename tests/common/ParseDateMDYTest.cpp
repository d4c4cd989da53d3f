/*
 * Tests parse "MM/DD/YYYY" text into CalendarDate, rolling out-of-range months and days into
 * neighbouring ones. They also check CalendarDate serial day numbers, weekdays, formatting and
 * ordering, and DateSerial. A non-numeric part raises RuntimeError 13, and a date outside the
 * calendar raises RuntimeError.
 */
#include "common/ParseDateMDY.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row: the input text and the date it must yield.
struct DateCase {
    const char* text;
    CalendarDate expected;
};

// For "99/99/2026", month 99 is 8 years and 3 months on, so March 2034. Day 99 is then 98 days
// past March 1, which lands on June 7.
TEST(ParseDateMDY, Table) {
    const std::vector<DateCase> cases = {
        {"12/15/2026", {2026, 12, 15}},
        {"01/01/2000", {2000, 1, 1}},
        {"02/29/2024", {2024, 2, 29}},
        {"02/29/2023", {2023, 3, 1}},    // day beyond the month rolls over
        {"13/01/2026", {2027, 1, 1}},    // month 13 is January of the next year
        {"00/15/2026", {2025, 12, 15}},  // month 0 is December of the year before
        {"03/00/2026", {2026, 2, 28}},   // day 0 is the last day of the month before
        {"12/32/2026", {2027, 1, 1}},
        {"99/99/2026", {2034, 6, 7}},
        {" 1/ 5/2026", {2026, 1, 5}},
        {"12/15/2026 junk 1999", {1999, 12, 15}},  // the year is the last four characters
        {"12/15/0026", {2026, 12, 15}},            // two-digit years: 0-29 are 2000-2029
        {"12/15/0075", {1975, 12, 15}},            // 30-99 are 1930-1999
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDateMDY(c.text), c.expected) << c.text;
}

// Each bad text, empty and blank-month ones included, must throw RuntimeError numbered 13 with the
// description "Type mismatch".
TEST(ParseDateMDY, NotANumberIsTypeMismatch) {
    for (const char* bad : {"ab/15/2026", "12/xx/2026", "12/15/20a6", "", "12", "  /15/2026"}) {
        try {
            ParseDateMDY(bad);
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 13) << bad;
            EXPECT_EQ(e.description(), "Type mismatch");
        }
    }
}

TEST(ParseDateMDY, OutOfTheCalendarIsAnError) {
    // Month 13 of year 9999 rolls into year 10000, and "-001" is a negative year; both throw.
    EXPECT_THROW(ParseDateMDY("13/31/9999"), RuntimeError);
    EXPECT_THROW(ParseDateMDY("01/01/-001"), RuntimeError);
}

// Serial 0 is 30 December 1899, so 1 January 1900 is 2. DayOfWeek counts Sunday as 0, and the loop
// checks that FromSerial and Serial invert each other, negative serials included.
TEST(CalendarDate, SerialsAndWeekdays) {
    EXPECT_EQ((CalendarDate{1899, 12, 30}).Serial(), 0);
    EXPECT_EQ((CalendarDate{1900, 1, 1}).Serial(), 2);
    EXPECT_EQ((CalendarDate{2000, 1, 1}).Serial(), 36526);
    EXPECT_EQ(CalendarDate::FromSerial(36526), (CalendarDate{2000, 1, 1}));
    EXPECT_EQ((CalendarDate{2026, 12, 15}).DayOfWeek(), 2);  // a Tuesday
    EXPECT_EQ((CalendarDate{2000, 1, 1}).DayOfWeek(), 6);    // a Saturday
    EXPECT_EQ((CalendarDate{2026, 1, 5}).ToMDY(), "01/05/2026");
    EXPECT_LT((CalendarDate{2026, 1, 5}), (CalendarDate{2026, 2, 1}));
    for (std::int32_t s = -800; s < 80000; s += 97)
        EXPECT_EQ(CalendarDate::FromSerial(s).Serial(), s);
}

TEST(DateSerial, RollsBothWays) {
    EXPECT_EQ(DateSerial(2026, 25, 1), (CalendarDate{2028, 1, 1}));
    EXPECT_EQ(DateSerial(2026, -1, 1), (CalendarDate{2025, 11, 1}));
    // Day 0 of January 2026 is 31 December 2025, so day -30 is 1 December.
    EXPECT_EQ(DateSerial(2026, 1, -30), (CalendarDate{2025, 12, 1}));
    EXPECT_EQ(DateSerial(2026, 1, 366), (CalendarDate{2027, 1, 1}));
}

}  // namespace
