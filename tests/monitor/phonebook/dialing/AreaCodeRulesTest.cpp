// "areacodes.dat": which numbers a learned rule dials as ten digits, and
// learning a rule into the file.
#include "monitor/phonebook/dialing/AreaCodeRules.h"

#include "common/RuntimeError.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dialing {
namespace {

// Six digits, meaning an area code followed by an exchange, and whether the rules dial it as ten
// digits.
struct Lookup {
    const char* six;
    bool local;
};

// With no file, no exchange counts as local.
TEST(AreaCodeRules, AMissingFileHoldsNoRule) {
    qvtest::TempDir dir;
    EXPECT_FALSE(AreaCodeRules(dir.path()).IsLocalExchange("555123"));
}

TEST(AreaCodeRules, ExchangesAndAllOfTheAreaCodesLine) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "areacodes.dat",
                      "555,123,456\r\n"
                      "\r\n"
                      "666,all\r\n"
                      "777,1234,12\n"  // garbled entries and a bare LF
                      "555,789,789\r\n");
    // Traced: "555,123,456" makes 555123 and 555456 local, and "666,all" makes every exchange in
    // 666 local. The entries "1234" and "12" match neither 777123 nor 777012. A second line for
    // area 555 adds 789, and the blank line and the bare LF are tolerated. Only the first field is
    // an area code, so 123555 is not local.
    const AreaCodeRules rules(dir.path());
    for (const Lookup& l : {Lookup{"555123", true}, Lookup{"555456", true}, Lookup{"555789", true},
                            Lookup{"555999", false}, Lookup{"666000", true}, Lookup{"777123", false},
                            Lookup{"777012", false}, Lookup{"123555", false}})
        EXPECT_EQ(rules.IsLocalExchange(l.six), l.local) << l.six;
}

TEST(AreaCodeRules, TheFileIsFoundWithoutRegardToCase) {
    qvtest::TempDir dir;
    // Both the file name and the word ALL are matched without regard to case.
    qvtest::WriteFile(dir / "AreaCodes.DAT", "555,ALL\r\n");
    EXPECT_TRUE(AreaCodeRules(dir.path()).IsLocalExchange("555000"));
}

TEST(AreaCodeRules, LearningCreatesAppendsAndAdds) {
    qvtest::TempDir dir;
    const AreaCodeRules rules(dir.path());
    // Learning into a missing file creates it with one CRLF-terminated line.
    rules.Learn("555", "123");
    EXPECT_EQ(qvtest::ReadFile(dir / "areacodes.dat"), "555,123\r\n");
    EXPECT_TRUE(rules.IsLocalExchange("555123"));

    // Every line of the area code takes the entry; other lines stay.
    qvtest::WriteFile(dir / "areacodes.dat", "555,123\r\n666,All\r\n555,456");
    // The entry is appended to every line for area 555, and the final line, which had no CRLF, is
    // given one.
    rules.Learn("555", "All");
    EXPECT_EQ(qvtest::ReadFile(dir / "areacodes.dat"), "555,123,All\r\n666,All\r\n555,456,All\r\n");
    // An area code with no line gets a new line at the end.
    rules.Learn("777", "890");
    EXPECT_EQ(qvtest::ReadFile(dir / "areacodes.dat"), "555,123,All\r\n666,All\r\n555,456,All\r\n777,890\r\n");
    // Nothing is left beside it.
    int files = 0;
    // Counting regular files checks that no temporary or backup file is left beside the rules
    // file.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(AreaCodeRules, AFileThatCannotBeReadIsNotReplaced) {
    qvtest::TempDir dir;
    // A directory standing where the file should be makes the read fail.
    std::filesystem::create_directory(dir / "areacodes.dat");
    try {
        AreaCodeRules(dir.path()).Learn("555", "123");
        FAIL() << "learned into a folder";
    } catch (const RuntimeError& e) {
        // Learn throws RuntimeError instead of writing a new file, and the error carries this
        // number.
        EXPECT_EQ(e.number(), 75);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "areacodes.dat"));
}

}  // namespace
}  // namespace dialing
