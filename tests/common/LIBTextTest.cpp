// Text, number and phone-number routines.
#include "common/LIB.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the mask table: the raw number, the call direction and the masked text expected.
struct MaskCase {
    std::string value, direction, expected;
};

// The rows cover local, long-distance and 011-led numbers in both directions, already-formatted
// and placeholder texts, empty input, and an empty direction, which masks like "In".
TEST(MaskTel, DefaultMaskTable) {
    const std::vector<MaskCase> cases = {
        {"5551234567", "In", "(555) 123-4567"},
        {"15551234567", "In", "1 (555) 123-4567"},
        {"15551234567", "Out", "1 (555) 123-4567"},
        {"5551234", "In", "(  ) 555-1234"},
        {"123456789", "In", "(12) 345-6789"},
        {"011442012345678", "In", "011 44 (201) 234-5678"},
        {"01144201234567", "Out", "4 (420) 123-4567"},
        {"(555) 123-4567", "In", "(555) 123-4567"},
        {"Private", "In", "Private"},
        {"No Caller ID", "Out", "No Caller ID"},
        {"", "In", ""},
        {"5551234567", "", "(555) 123-4567"},
        {"0115551234567", "Out", "(555) 123-4567"},
    };
    // The display mask is module-wide state, so it is set before the table runs in case another
    // test left a different mask in force.
    LIB::SetDisplayMask("(@@@) @@@-@@@@");
    for (const auto& c : cases)
        EXPECT_EQ(LIB::MaskTel(c.value, c.direction), c.expected) << c.value << " " << c.direction;
}

TEST(MaskTel, OtherMasks) {
    // MaskTelWith takes the mask as an argument instead of the stored one. "991234" with "@@-@@"
    // fills "12-34" from the right, and the two left-over digits "99" go in front, set off by a
    // blank.
    EXPECT_EQ(LIB::MaskTelWith("5551234567", "In", "@@@.@@@.@@@@"), "555.123.4567");
    EXPECT_EQ(LIB::MaskTelWith("1234", "In", "@@-@@"), "12-34");
    EXPECT_EQ(LIB::MaskTelWith("991234", "In", "@@-@@"), "99 12-34");
    // Leading dashes of a short number go.
    EXPECT_EQ(LIB::MaskTelWith("34", "In", "@@-@@"), "34");
    // A mask with no digit places: every digit becomes the prefix.
    EXPECT_EQ(LIB::MaskTelWith("5551234", "In", "Tel"), "5551234 Tel");
    // An empty mask leaves the digits as they are.
    EXPECT_EQ(LIB::MaskTelWith("5551234", "Out", ""), "5551234");
}

// SetDisplayMask changes what later MaskTel calls use, so the test puts the default mask back for
// the tests that follow.
TEST(MaskTel, UsesTheDisplayMaskInForce) {
    LIB::SetDisplayMask("@@@-@@@@");
    EXPECT_EQ(LIB::MaskTel("5551234", "In"), "555-1234");
    LIB::SetDisplayMask("(@@@) @@@-@@@@");
    EXPECT_EQ(LIB::DisplayMask(), "(@@@) @@@-@@@@");
}

// after is what the caller's variable must hold once the call returns: a negative count is wrapped
// into one day, as -10 becomes 86390.
struct DurationCase {
    std::int32_t seconds;
    bool shortMinutes;
    std::string expected;
    std::int32_t after;
};

// shortMinutes drops the leading zero of the minutes below an hour ("0:05" against "00:05"). From
// an hour on, both forms print h:mm:ss with unbounded hours, as 360000 gives "100:00:00", and
// -86400 wraps to 0.
TEST(FormatDuration, Table) {
    const std::vector<DurationCase> cases = {
        {0, true, "0:00", 0},          {0, false, "00:00", 0},
        {5, true, "0:05", 5},          {65, true, "1:05", 65},
        {65, false, "01:05", 65},      {599, false, "09:59", 599},
        {3599, true, "59:59", 3599},   {3599, false, "59:59", 3599},
        {3600, true, "1:00:00", 3600}, {3600, false, "1:00:00", 3600},
        {3725, false, "1:02:05", 3725}, {86399, true, "23:59:59", 86399},
        {360000, true, "100:00:00", 360000},
        {-10, true, "23:59:50", 86390}, {-10, false, "23:59:50", 86390},
        {-86400, true, "0:00", 0},
    };
    for (const auto& c : cases) {
        std::int32_t s = c.seconds;
        EXPECT_EQ(LIB::FormatDuration(s, c.shortMinutes), c.expected) << c.seconds;
        EXPECT_EQ(s, c.after) << c.seconds;
    }
}

// A literal or a const can be passed: the result is the same wrapped text and the constant keeps
// -10.
TEST(FormatDuration, ValueTheCallerDoesNotKeep) {
    EXPECT_EQ(LIB::FormatDuration(3725, true), "1:02:05");
    const std::int32_t fixed = -10;
    EXPECT_EQ(LIB::FormatDuration(fixed, true), "23:59:50");
    EXPECT_EQ(fixed, -10);
}

// INT32_MIN must not crash the call and still yields some text.
TEST(FormatDuration, FarNegativeNeverCrashes) {
    std::int32_t s = INT32_MIN;
    EXPECT_FALSE(LIB::FormatDuration(s, true).empty());
}

// DigitsOnly keeps only 0 to 9.
TEST(DigitTests, Table) {
    EXPECT_EQ(LIB::DigitsOnly("(555) 123-4567"), "5551234567");
    EXPECT_EQ(LIB::DigitsOnly(""), "");
    EXPECT_EQ(LIB::DigitsOnly("\xB2\xB3\xB9"), "");  // superscript digits are not digits

    // IsAllDigits is true once the text holds at least one digit, as "a1" shows, and false for
    // empty text.
    EXPECT_TRUE(LIB::IsAllDigits("a1"));
    EXPECT_TRUE(LIB::IsAllDigits("5"));
    EXPECT_FALSE(LIB::IsAllDigits("abc"));
    EXPECT_FALSE(LIB::IsAllDigits(""));

    // IsPhoneNumber accepts digits with '-' and '+' but needs at least one digit; a blank or
    // parentheses make it false.
    EXPECT_TRUE(LIB::IsPhoneNumber("555-1234"));
    EXPECT_TRUE(LIB::IsPhoneNumber("+15551234"));
    EXPECT_TRUE(LIB::IsPhoneNumber("5551234"));
    EXPECT_FALSE(LIB::IsPhoneNumber("(555) 1234"));
    EXPECT_FALSE(LIB::IsPhoneNumber("-+-"));
    EXPECT_FALSE(LIB::IsPhoneNumber(""));
    EXPECT_FALSE(LIB::IsPhoneNumber("555 1234"));
}

// RemoveChars strips each given string from the text in turn. The rows fix which later strings
// take part, depending on which earlier ones are non-empty.
TEST(RemoveChars, Table) {
    EXPECT_EQ(LIB::RemoveChars("(555) 123-4567", "-", "(", ")"), "555 1234567");
    // s3 takes part only when s2 is given.
    EXPECT_EQ(LIB::RemoveChars("(555) 123-4567", "-", "", ")"), "(555) 1234567");
    // s4 and s5 only when s2 and s3 are given.
    EXPECT_EQ(LIB::RemoveChars("a-b.c/d e", "-", "", "", "/", " "), "ab.c/d e");
    EXPECT_EQ(LIB::RemoveChars("a-b.c/d e", "-", ".", "", "/", " "), "abc/d e");
    // s5 takes part when s2 and s3 are given, even with s4 empty.
    EXPECT_EQ(LIB::RemoveChars("a-b.c/d e", "-", ".", "/", "", " "), "abcde");
    EXPECT_EQ(LIB::RemoveChars("a-b.c/d e", "-", ".", "/", " "), "abcde");
    EXPECT_EQ(LIB::RemoveChars("a-b.c/d e", "-", ".", "/", "", ""), "abcd e");
    EXPECT_EQ(LIB::RemoveChars("abc", ""), "abc");
    // Case-sensitive, no overlapping matches, each on the previous result.
    EXPECT_EQ(LIB::RemoveChars("aAaA", "a"), "AA");
    // Of "aaa", one non-overlapping "aa" is removed, leaving "a".
    EXPECT_EQ(LIB::RemoveChars("aaa", "aa"), "a");
    // Removing "b" first gives "ac", and removing "ac" from that result leaves nothing.
    EXPECT_EQ(LIB::RemoveChars("abbc", "b", "ac"), "");
}

// Hits are case-sensitive. "aa" finds nothing in "aaa", and an empty search string or empty text
// counts 0.
TEST(CountChars, Table) {
    EXPECT_EQ(LIB::CountChars("a;b;c", ";"), 2);
    EXPECT_EQ(LIB::CountChars("aaa", "aa"), 0);
    EXPECT_EQ(LIB::CountChars("aaa", ""), 0);
    EXPECT_EQ(LIB::CountChars("", ";"), 0);
    EXPECT_EQ(LIB::CountChars("AaA", "a"), 1);
}

// The count holds 32767 hits. Beyond that an overflow error box with Abort/Retry/Ignore appears,
// and Abort returns 0.
TEST(CountChars, MoreThanTheCountHoldsIsAnOverflowNeverANegativeCount) {
    platform::testing::ScriptedMessageBoxes boxes;
    EXPECT_EQ(LIB::CountChars(std::string(32767, ';'), ";"), 32767);
    EXPECT_TRUE(boxes.shown().empty());

    const std::string tooMany(32769, ';');
    boxes.Queue(platform::Answer::Abort);
    EXPECT_EQ(LIB::CountChars(tooMany, ";"), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::AbortRetryIgnore);
    EXPECT_EQ(boxes.shown()[0].text.rfind("Error 6: Overflow\r\nin Module LIB procedure CountChars.\r\n", 0), 0u);

    // Retry asks again; Ignore goes on, each further hit asking once more.
    boxes.Clear();
    boxes.Queue(platform::Answer::Retry);
    boxes.Queue(platform::Answer::Ignore);
    boxes.Queue(platform::Answer::Ignore);
    // Retry raises the first overflow again, and each Ignore passes one more hit without counting
    // it. The count stays at 32767 and three boxes show.
    EXPECT_EQ(LIB::CountChars(tooMany, ";"), 32767);
    EXPECT_EQ(boxes.shown().size(), 3u);
}

// QuoteField trims blanks, drops doubled quotes and wraps the rest in quotes; blank input gives
// empty text.
TEST(SmallRoutines, QuoteDurationPlaceholders) {
    EXPECT_EQ(LIB::QuoteField("  Smith "), "\"Smith\"");
    EXPECT_EQ(LIB::QuoteField(""), "");
    EXPECT_EQ(LIB::QuoteField("   "), "");
    EXPECT_EQ(LIB::QuoteField("a\"\"b"), "\"ab\"");

    // DurationToSeconds needs m:ss or h:mm:ss. A bare number or four parts give 0, and too large a
    // value caps at 2147483647.
    EXPECT_EQ(LIB::DurationToSeconds("1:05"), 65);
    EXPECT_EQ(LIB::DurationToSeconds("1:02:05"), 3725);
    EXPECT_EQ(LIB::DurationToSeconds("65"), 0);
    EXPECT_EQ(LIB::DurationToSeconds("1:2:3:4"), 0);
    EXPECT_EQ(LIB::DurationToSeconds(""), 0);
    EXPECT_EQ(LIB::DurationToSeconds("99999999999999999999:1"), 2147483647);

    // Placeholders match exact texts, so a change of letter case or an extra word fails.
    for (const char* p : {"Private", "Unknown", "No Caller ID", "Incomplete"})
        EXPECT_TRUE(LIB::IsPlaceholderCaller(p)) << p;
    EXPECT_FALSE(LIB::IsPlaceholderCaller("private"));
    EXPECT_FALSE(LIB::IsPlaceholderCaller("Unknown Name"));
}

// The country-code key yields a non-empty, all-digit text, and an unknown key yields empty text.
TEST(GetCountrySetting, CountryCodeIsDigits) {
    const std::string code = LIB::GetCountrySetting(LIB::kLocaleCountryCode);
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(LIB::DigitsOnly(code), code);
    EXPECT_EQ(LIB::GetCountrySetting(123456), "");
}

}  // namespace
