// The number filter and the name clean-up, as tables of what units report.
#include "monitor/core/calls/CleanCallerName.h"
#include "monitor/core/calls/FilterNumbers.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// One table row: the reported number, its direction, the comma list of outbound prefixes, the dial
// prefix, the StripPrefix value written to the settings file, the locale, the area code and the
// expected result.
struct FilterCase {
    const char* number;
    const char* inOut;
    const char* filter;
    const char* dialPrefix;
    bool stripNine;
    int locale;
    const char* areaCode;
    const char* expected;
};

class FilterNumbersTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterNumbersTest, CleansTheReportedNumber) {
    const FilterCase& c = GetParam();
    qvtest::TempDir dir;
    const std::string ini = dir / "Quorvane.ini";
    // The strip switch comes from a file, not from the settings object, so each case writes its
    // own file into a fresh folder.
    qvtest::WriteFile(ini, std::string("[Caller ID]\r\nStripPrefix=") + (c.stripNine ? "1" : "0") + "\r\n");
    const calls::NumberFilterSettings settings{c.filter, c.dialPrefix, ini, c.locale, c.areaCode};
    EXPECT_EQ(calls::FilterNumbers(c.number, c.inOut, settings), c.expected);
}

// Worked prefixes: with "9,1", 915551234567 outbound loses 9, then 1, leaving 5551234567. With
// "1,9" and locale 0, the 1 does not lead, so only 9 goes and 15551234567 stays. Locale 1 also
// drops the leading 1 of an 11-digit number. Outbound, a three-digit area code turns 155512345
// into 415 followed by its last seven digits. Control characters become blanks that are then
// trimmed away.
INSTANTIATE_TEST_SUITE_P(Table, FilterNumbersTest, ::testing::Values(
    // The units' words, compared exactly, end the filter.
    FilterCase{"P", "In", "", "", false, 1, "", "Private"},
    FilterCase{"PRIVATE", "In", "", "", false, 1, "", "Private"},
    FilterCase{"Private", "Out", "", "", false, 1, "", "Private"},
    FilterCase{"private", "In", "", "", false, 1, "", "private"},
    FilterCase{"O", "In", "", "", false, 1, "", "Unknown"},
    FilterCase{"OUT-OF-AREA", "In", "", "", false, 1, "", "Unknown"},
    FilterCase{"OUT OF AREA", "In", "", "", false, 1, "", "Unknown"},
    FilterCase{"No-CallerID", "In", "", "", false, 1, "", "No Caller ID"},
    FilterCase{"NoCallerID", "In", "", "", false, 1, "", "No Caller ID"},
    FilterCase{"Incomplete", "In", "", "", false, 1, "", "Incomplete"},
    // "?" and upper-case "L" go first, so "?P" is still the private word.
    FilterCase{"?P", "In", "", "", false, 1, "", "Private"},
    FilterCase{"L555?1234", "In", "", "", false, 1, "", "5551234"},
    // Outbound prefixes, each tried on what the earlier ones left.
    FilterCase{"915551234567", "Out", "9,1", "", false, 1, "", "5551234567"},
    FilterCase{"915551234567", "Out", "1,9", "", false, 0, "", "15551234567"},
    FilterCase{"915551234567", "Out", "1,9", "", false, 1, "", "5551234567"},
    FilterCase{"915551234567", "Out", "9, 1", "", false, 0, "", "5551234567"},
    FilterCase{"915551234567", "In", "9,1", "", false, 0, "", "915551234567"},
    // The leading 9 in both directions when the settings file says so.
    FilterCase{"9165551234", "In", "", "", true, 1, "", "165551234"},
    FilterCase{"9165551234", "In", "", "", false, 1, "", "9165551234"},
    FilterCase{"85551234", "Out", "", "8", false, 1, "", "5551234"},
    FilterCase{"85551234", "In", "", "8", false, 1, "", "85551234"},
    // North-American lengths.
    FilterCase{"15551234567", "In", "", "", false, 1, "", "5551234567"},
    FilterCase{"15551234567", "In", "", "", false, 2, "", "5551234567"},
    FilterCase{"15551234567", "In", "", "", false, 44, "", "15551234567"},
    FilterCase{"01144201234567", "Out", "", "", false, 1, "", "01144201234567"},
    FilterCase{"25551234567", "In", "", "", false, 1, "", "25551234567"},
    FilterCase{"155512345", "Out", "", "", false, 1, "415", "4155512345"},
    FilterCase{"155512345", "In", "", "", false, 1, "415", "155512345"},
    FilterCase{"155512345", "Out", "", "", false, 1, "41", "155512345"},
    FilterCase{"12345678", "In", "", "", false, 1, "", "12345678"},
    FilterCase{" 5551234 ", "In", "", "", false, 1, "", "5551234"},
    FilterCase{"", "In", "", "", false, 1, "", ""},
    // A stranger's control characters show nowhere: each is a blank.
    FilterCase{"555\x1b[2J1234567", "In", "", "", false, 1, "", "555 [2J1234567"},
    FilterCase{"\r\n5551234567\x07", "In", "", "", false, 1, "", "5551234567"},
    FilterCase{"\x1b\x7f", "In", "", "", false, 1, "", ""}));

// The file is read on every call: the same settings give 95551234 before it exists and 5551234
// once StripPrefix=1 is written.
TEST(FilterNumbers, ReadsTheStripSwitchAtEveryCall) {
    qvtest::TempDir dir;
    const std::string ini = dir / "Quorvane.ini";
    const calls::NumberFilterSettings settings{"", "", ini, 1, ""};
    EXPECT_EQ(calls::FilterNumbers("95551234", "In", settings), "95551234");  // no file yet
    qvtest::WriteFile(ini, "[Caller ID]\r\nStripPrefix=1\r\n");
    EXPECT_EQ(calls::FilterNumbers("95551234", "In", settings), "5551234");
}

struct NameCase {
    const char* name;
    const char* expected;
};

class CleanCallerNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CleanCallerNameTest, CleansTheReportedName) {
    EXPECT_EQ(calls::CleanCallerName(GetParam().name), GetParam().expected);
}

// Blank names, names of digits and dashes, and the out-of-area words in any case, including
// "UT-OF-AREA", become "Unknown Name". Unlike FilterNumbers, "private" in any case becomes
// "Private Name". Other names are trimmed, inner blanks kept, and each word capitalised with the
// rest lower-cased: "mcDONALD" becomes "Mcdonald". Control characters turn to blanks first, so
// "\rP\n" is still the private word.
INSTANTIATE_TEST_SUITE_P(Table, CleanCallerNameTest, ::testing::Values(
    NameCase{"", "Unknown Name"},
    NameCase{"   ", "Unknown Name"},
    NameCase{"5551234567", "Unknown Name"},
    NameCase{" 555-1234 ", "Unknown Name"},
    NameCase{"O", "Unknown Name"},
    NameCase{"UT-OF-AREA", "Unknown Name"},
    NameCase{" out of area ", "Unknown Name"},
    NameCase{"Out-Of-Area", "Unknown Name"},
    NameCase{"P", "Private Name"},
    NameCase{"PRIVATE", "Private Name"},
    NameCase{"private", "Private Name"},
    NameCase{"  SMITH JOHN  ", "Smith John"},
    NameCase{"mcDONALD  o'BRIEN", "Mcdonald  O'brien"},
    NameCase{"(555) 123-4567", "(555) 123-4567"},
    // Windows-1252 letters change case too.
    NameCase{"\xC9LODIE \xE7\xC0", "\xC9lodie \xC7\xE0"},
    NameCase{"\x9A\x8AOVI\x8C", "\x8A\x9Aovi\x9C"},
    // ESC sequences, a CR LF that would forge a second line, a bell, DEL:
    // blanks, as the call log writes them.
    NameCase{"\x1b[2JEVIL\r\nFORGED ROW\x07", "[2jevil  Forged Row"},
    NameCase{"SMITH\tJOHN\x7f", "Smith John"},
    NameCase{"\x1b\r\n", "Unknown Name"},
    NameCase{"\rP\n", "Private Name"}));

}  // namespace
