// Place names of unknown callers from the area-code list.
#include "monitor/core/calls/GetAreaName.h"
#include "monitor/core/calls/TextBetween.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own empty temporary folder, and Install copies a fixture from the test data
// into it, named NPA.txt unless the test picks another name.
class GetAreaNameTest : public ::testing::Test {
protected:
    // The as parameter sets the installed file's name, so a test can check that the lookup finds
    // the file whatever its letter case.
    void Install(const std::string& fixture, const std::string& as = "NPA.txt") {
        qvtest::WriteFile(folder / as, qvtest::DataFile("calls/" + fixture));
    }
    qvtest::TempDir folder;
};

TEST_F(GetAreaNameTest, NamesTheCodeAtTheStartOfItsLine) {
    Install("NPA.txt");
    const std::vector<std::pair<std::string, std::string>> cases{
        // "212" first occurs inside the 646 line; only its own line names it.
        {"2125551234", "New York, NY"},
        {"3055551234", "Miami, FL"},
        {"4155551234", "San Francisco, CA"},
        {"6465551234", "Manhattan, NY (overlay of 212)"},
        {"9005551234", "Unknown Name"},   // listed without a place
        {"7185551234", "Unknown Name"},   // not listed
        {"212555123", "Unknown Name"},    // seven or nine digits: no area code
        {"21255512345", "Unknown Name"},
        {"(21) 55512", "Unknown Name"},
        {"", "Unknown Name"},
    };
    // The number is added to each failure message, so a failing case names its own input.
    for (const auto& [number, place] : cases)
        EXPECT_EQ(calls::GetAreaName(number, folder.path()), place) << number;
}

TEST_F(GetAreaNameTest, LinesEndedByLineFeedAloneGiveOneLineEach) {
    Install("NPA-lf.txt");
    EXPECT_EQ(calls::GetAreaName("2125551234", folder.path()), "New York, NY");
    EXPECT_EQ(calls::GetAreaName("4155551234", folder.path()), "San Francisco, CA");
}

// The first lookup runs before any file exists, so a missing list must give the default text; the
// list is then installed as npa.TXT and must be found under that name.
TEST_F(GetAreaNameTest, FindsTheFileInAnyLetterCaseAndLivesWithoutIt) {
    EXPECT_EQ(calls::GetAreaName("2125551234", folder.path()), "Unknown Name");
    Install("NPA.txt", "npa.TXT");
    EXPECT_EQ(calls::GetAreaName("2125551234", folder.path()), "New York, NY");
}

// The end is searched only after the first start: with no end the rest of the text is kept, with
// no start the result is empty, and an end before the start ("]a[b") is passed over.
TEST(TextBetween, CutsBetweenTheFirstStartAndTheNextEnd) {
    EXPECT_EQ(calls::TextBetween("a[b]c[d]", "[", "]"), "b");
    EXPECT_EQ(calls::TextBetween("a[bcd", "[", "]"), "bcd");
    EXPECT_EQ(calls::TextBetween("abc", "[", "]"), "");
    EXPECT_EQ(calls::TextBetween("]a[b", "[", "]"), "b");
}

}  // namespace
