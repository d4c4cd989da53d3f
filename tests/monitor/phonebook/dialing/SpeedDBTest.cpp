// "SpeedDB.dat": 28 records of 48 bytes, read only when exactly 1344
// bytes long, written record by record.
#include "monitor/phonebook/dialing/SpeedDB.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dialing {
namespace {

// The golden file's entries as they are written (the 19-letter name is cut).
const std::vector<std::pair<int, SpeedDialEntry>> kGoldenEntries = {
    {1, {"Petra Lindqvo", "(555) 123-4567"}},
    {2, {"Front desk", "555-0100"}},
    {14, {"Sanit\xe4tshaus M\xfcller", "5559876543"}},
    {15, {"Night line", "1 800 555 0199"}},
    {28, {"Bartholomew Kessle", "+1 (555) 222-3333 ext. 4455667"}},
};

// CreateWhenEmpty fills the file with 28 blank records of 48 bytes. Each entry is then written on
// its own, at offset (slot − 1) × 48.
TEST(SpeedDB, WritesTheGoldenFileRecordByRecord) {
    qvtest::TempDir dir;
    const SpeedDB db(dir / "SpeedDB.dat");
    ASSERT_TRUE(db.CreateWhenEmpty());
    EXPECT_EQ(qvtest::ReadFile(db.path()), std::string(1344, ' '));
    for (const auto& entry : kGoldenEntries) db.WriteSlots({entry});
    EXPECT_EQ(qvtest::ReadFile(db.path()), qvtest::DataFile("dialing/SpeedDB.dat"));
}

TEST(SpeedDB, ReadsTheGoldenFileTrimmed) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "SpeedDB.dat", qvtest::DataFile("dialing/SpeedDB.dat"));
    const auto entries = SpeedDB(dir / "SpeedDB.dat").Read();
    ASSERT_TRUE(entries.has_value());
    // Read returns the slots from index 0, so slot 1 is element 0 and slot 28 is element 27, with
    // the padding trimmed.
    EXPECT_EQ((*entries)[0], (SpeedDialEntry{"Petra Lindqvo", "(555) 123-4567"}));
    // The name field holds 18 bytes, so the 19-byte single-byte name loses its last letter.
    EXPECT_EQ((*entries)[13], (SpeedDialEntry{"Sanit\xe4tshaus M\xfclle", "5559876543"}));
    EXPECT_EQ((*entries)[27], (SpeedDialEntry{"Bartholomew Kessle", "+1 (555) 222-3333 ext. 4455667"}));
    // A slot never written reads back as an empty entry.
    EXPECT_EQ((*entries)[2], SpeedDialEntry{});
}

TEST(SpeedDB, AFileOfAnotherSizeIsNeitherReadNorReplaced) {
    // One byte too few or too many means the file is not read and not recreated, though WriteSlots
    // still writes into it.
    for (std::size_t size : {1343u, 1345u}) {
        qvtest::TempDir dir;
        const std::string bytes(size, 'x');
        qvtest::WriteFile(dir / "SpeedDB.dat", bytes);
        const SpeedDB db(dir / "SpeedDB.dat");
        EXPECT_FALSE(db.Read().has_value()) << size;
        EXPECT_FALSE(db.CreateWhenEmpty()) << size;
        EXPECT_EQ(qvtest::ReadFile(db.path()), bytes) << size;
        // Saving an entry writes its record at its place, and only there.
        db.WriteSlots({{2, {"Ann", "5551"}}});
        std::string expected = bytes;
        // Slot 2 occupies bytes 48 through 95, and everything else must stay as it was.
        expected.replace(48, 48, SpeedDB::Record({"Ann", "5551"}));
        EXPECT_EQ(qvtest::ReadFile(db.path()), expected) << size;
    }
}

TEST(SpeedDB, AnEmptyOrMissingFileIsMadeAndAShortOneGrowsWithBlanks) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "SpeedDB.dat", "");
    EXPECT_TRUE(SpeedDB(dir / "SpeedDB.dat").CreateWhenEmpty());
    EXPECT_EQ(std::filesystem::file_size(dir / "SpeedDB.dat"), 1344u);

    qvtest::WriteFile(dir / "short.dat", std::string(100, 'x'));
    // Slot 28 starts at 27 × 48 = 1296. The 100-byte file is padded with spaces up to there, and
    // the record is then written at that point.
    SpeedDB(dir / "short.dat").WriteSlots({{28, {"Zed", "9"}}});
    const std::string grown = qvtest::ReadFile(dir / "short.dat");
    EXPECT_EQ(grown, std::string(100, 'x') + std::string(1296 - 100, ' ') + SpeedDB::Record({"Zed", "9"}));
}

TEST(SpeedDB, RecordsCutAndPadBothFields) {
    // Record cuts the name to 18 bytes and pads the number to 30. For example, the 19-character
    // name loses "h", and "1" is followed by 29 spaces.
    EXPECT_EQ(SpeedDB::Record({"A name of twenty ch", "1"}), "A name of twenty c" "1" + std::string(29, ' '));
    // An empty name becomes 18 spaces, and 35 digits are cut to 30.
    EXPECT_EQ(SpeedDB::Record({"", std::string(35, '5')}), std::string(18, ' ') + std::string(30, '5'));
}

}  // namespace
}  // namespace dialing
