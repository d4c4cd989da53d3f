// The small texts of a call: the times, stamps and names the list, the
// alerts, the log and the LCD view show.
#include "monitor/core/calls/CallTexts.h"
#include "monitor/core/calls/LcdTexts.h"

#include <gtest/gtest.h>

#include <utility>

namespace calls {
namespace {

// Call times come out as hh:mm am/pm with a leading zero, and 24-hour "21:05" becomes "09:05pm".
// An empty, out-of-range or mixed-up time such as "25:00" or "13:00pm" falls back to now's 21:05,
// which is "09:05pm".
TEST(CallTexts, TimesStampsAndNames) {
    const platform::LocalDateTime now{2026, 3, 4, 21, 5, 0};
    const std::pair<const char*, const char*> times[] = {
        {"10:32pm", "10:32pm"}, {"1:05 AM", "01:05am"}, {"21:05", "09:05pm"}, {"12:00am", "12:00am"},
        {"12:30 PM", "12:30pm"}, {"", "09:05pm"},      {"25:00", "09:05pm"}, {"ab:cd", "09:05pm"},
        {"13:00pm", "09:05pm"}};
    for (const auto& [in, out] : times) EXPECT_EQ(CallTimeText(in, now), out) << in;
    EXPECT_EQ(RowTimeText(now, "09:05pm"), "03/04   09:05pm");
    EXPECT_EQ(AlertStamp(now, "09:05pm"), "Mar 04, 2026  09:05pm");
    EXPECT_EQ(OutgoingCallName("OUTBOUND"), "Outgoing Call");
    EXPECT_EQ(OutgoingCallName("outgoing call"), "Outgoing Call");
    EXPECT_EQ(OutgoingCallName("Petra"), "Petra");
    // A dialled number shorter than the given length counts as abandoned: 6 digits against 7 is,
    // and 7 against 7 is not. A length of 0 never counts.
    EXPECT_TRUE(IsAbandonedOutDial("555123", 7));
    EXPECT_FALSE(IsAbandonedOutDial("5551234", 7));
    EXPECT_TRUE(IsAbandonedOutDial("5551234", 10));
    EXPECT_FALSE(IsAbandonedOutDial("1", 0));
    EXPECT_EQ(LookupNumber("01144123"), "44123");
    EXPECT_EQ(TimeMattersMessage("15551234567", "Petra", 1), "CALLERID=555-123-4567,Petra");
    EXPECT_EQ(TimeMattersMessage("15551234567", "Petra", 44), "");
    EXPECT_EQ(TimeMattersMessage("Private", "Petra", 1), "");
}

// LCD times drop the hour's leading zero, and hour 0 shows as "12 am". RowLcdTime reads a list
// row's "mm/dd   hh:mmam" text back into this form.
TEST(CallTexts, LcdTexts) {
    platform::LocalDateTime now;
    now.month = 3;
    now.day = 7;
    now.hour = 15;
    now.minute = 4;
    EXPECT_EQ(IdleLcdTime(now), "Mar 7   3:04 pm");
    EXPECT_EQ(IdleLcdDate(now), "Mar 7");
    now.hour = 0;
    EXPECT_EQ(IdleLcdTime(now), "Mar 7   12:04 am");
    EXPECT_EQ(RowLcdTime("01/05   03:04pm"), "Jan 5   3:04 pm");
    EXPECT_EQ(RowLcdTime("12/25   12:30am"), "Dec 25   12:30 am");
    EXPECT_EQ(RowLcdTime("12/25   12:30pm"), "Dec 25   12:30 pm");
}

}  // namespace
}  // namespace calls
