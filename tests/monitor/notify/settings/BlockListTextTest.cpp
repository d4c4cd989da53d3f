// The Blocking page's texts and the schedule lists' entries.
#include "monitor/notify/settings/BlockListText.h"
#include "monitor/notify/settings/ScheduleText.h"

#include <gmock/gmock.h>

namespace settingsdialog {
namespace {

// Each line of the block list becomes an entry that starts with N and ends with a bare carriage
// return. The trailing CRLF adds a last empty entry "N\r", and the words Private and Out Of Area
// are sent as number codes.
TEST(BlockListText, SerialUploadEndsEveryEntryWithCarriageReturn) {
    EXPECT_EQ(SerialUploadText("5551234567\r\nPrivate\r\nOut Of Area\r\n"), "N5551234567\rN77\rN66\rN\r");
    // Text without a line break is a single entry, and it still gets its carriage return.
    EXPECT_EQ(SerialUploadText("5551234567"), "N5551234567\r");
}

// Over Ethernet each entry is its own datagram with the "^^Id-" prefix, including the empty last
// one that the serial text also sends.
TEST(BlockListText, EthernetUploadSendsEmptyPiecesToo) {
    EXPECT_THAT(EthernetUploadDatagrams("5551234567\r\nPrivate\r\nOut Of Area\r\n"),
                ::testing::ElementsAre("^^Id-N5551234567\r", "^^Id-N77\r", "^^Id-N66\r", "^^Id-N\r"));
}

// A range line is one number, or two numbers joined by one comma. Spaces, brackets and dashes are
// dropped, so "(888) 000-0000 , 888-999-9999" becomes "8880000000,8889999999".
TEST(BlockListText, RangeLinesTakeDigitsOrDigitsCommaDigitsOnly) {
    const struct {
        const char* answer;
        std::optional<std::string> line;
    } cases[] = {
        {"(888) 000-0000 , 888-999-9999", "8880000000,8889999999"},
        {"555-123-4567", "5551234567"},
        {"Private", std::nullopt},
        {"1,2,3", std::nullopt},
        {",5551234567", std::nullopt},
        {"555,", std::nullopt},
        {"555 1234\r\n999", std::nullopt},
        {"", std::nullopt},
    };
    // Words, three numbers, an empty side of the comma, a line break or empty input all give no
    // line.
    for (const auto& c : cases) EXPECT_EQ(BlockRangeLine(c.answer), c.line) << c.answer;
}

TEST(BlockListText, TogglesReadAndBuilt) {
    EXPECT_TRUE(ReadToggles("Buk").suppressRing);
    EXPECT_TRUE(ReadToggles("Buk").passList);
    EXPECT_FALSE(ReadToggles("ubK").suppressRing);
    EXPECT_FALSE(ReadToggles("ubK").passList);
    // A "b" wins over a "B".
    EXPECT_FALSE(ReadToggles("BbK").suppressRing);
    // In the built text the second field puts B at the front or b at the end, and the first field
    // chooses k or K. For example, {false, true} gives "BuK".
    EXPECT_EQ(BuildToggles({true, false}), "ukb");
    EXPECT_EQ(BuildToggles({false, false}), "uKb");
    EXPECT_EQ(BuildToggles({true, true}), "Buk");
    EXPECT_EQ(BuildToggles({false, true}), "BuK");
}

// Slot n is n half hours after midnight on a 12-hour clock, with 0 and 24 shown as 12. For
// example, 23 is 11 hours and 30 minutes, so "11:30am".
TEST(ScheduleText, SlotEntriesAndMailLines) {
    EXPECT_EQ(SlotEntryText(0), "12:00am");
    EXPECT_EQ(SlotEntryText(1), "12:30am");
    EXPECT_EQ(SlotEntryText(2), "1:00am");
    EXPECT_EQ(SlotEntryText(23), "11:30am");
    EXPECT_EQ(SlotEntryText(24), "12:00pm");
    EXPECT_EQ(SlotEntryText(47), "11:30pm");
    // Mail lines are the 1-based positions of the true entries, each closed by a bar; with none
    // the text is just "|".
    EXPECT_EQ(MailLinesText({true, false, true, false}), "|1|3|");
    EXPECT_EQ(MailLinesText({false, false}), "|");
    EXPECT_TRUE(MailLineNamed("|1|13|", 13));
    // A line matches only as a whole number between bars, so 3 is not found inside 13.
    EXPECT_FALSE(MailLineNamed("|1|13|", 3));
}

}  // namespace
}  // namespace settingsdialog
