// The datagram of an Ethernet unit taken apart: its byte fields as text,
// where the record starts, and the debug form of the header.
#include "monitor/devices/UnitPacket.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using namespace devices;

// Three id bytes; every expectation below reads them back as the hex text 0A1B2C.
const std::string kId("\x0A\x1B\x2C", 3);
const std::string kMac("\x00\x20\x4A\x12\x34\x56", 6);
// A header as the tests build it: "<U>", the three id bytes, "<S>", the six source bytes and a
// closing "$". That is 3+3+3+6+1 = 16 characters, so the record of every datagram made from kHead
// begins at index 16.
const std::string kHead = "<U>" + kId + "<S>" + kMac + "$";

TEST(UnitPacket, BytesAsHexadecimalAndAsAddress) {
    EXPECT_EQ(Bin2Hex(kId), "0A1B2C");
    // Bin2Hex writes two upper-case digits per byte, zero bytes included, and gives an empty
    // string for an empty one.
    EXPECT_EQ(Bin2Hex(std::string("\x00\x0F\x10\xFF", 4)), "000F10FF");
    EXPECT_EQ(Bin2Hex(""), "");
    // Bin2IP writes each byte in decimal joined by dots, one part per byte, so two bytes give a
    // two-part address.
    EXPECT_EQ(Bin2IP("\xC0\xA8\x01\x14"), "192.168.1.20");
    EXPECT_EQ(Bin2IP(std::string("\x00\xFF", 2)), "0.255");
    // AtMask fills the "@" places of the mask from the right. "2233" leaves the first pair blank,
    // and the surplus leading characters of "AB12345" stay in front of the filled mask.
    EXPECT_EQ(AtMask("001122334455", "@@-@@-@@-@@-@@-@@"), "00-11-22-33-44-55");
    EXPECT_EQ(AtMask("2233", "@@-@@-@@"), "  -22-33");
    EXPECT_EQ(AtMask("AB12345", "@@-@@"), "AB1" "23-45");
}

TEST(UnitPacket, FieldsOfTheConfigurationReply) {
    // A directed configuration reply read from the test data, taken apart field by field.
    const std::string reply = qvtest::DataFile("devices/ethernet/config-directed.bin");
    EXPECT_EQ(Bin2Hex(UnitIdOf(reply)), "0A1B2C");
    EXPECT_EQ(Bin2IP(DestinationIPOf(reply)), "192.168.1.10");
    EXPECT_EQ(Bin2Hex(DestinationMACOf(reply)), "001122334455");
    // The complete reply is not cut short, even with its address fields checked.
    EXPECT_EQ(CutShortField(reply, true), "");
}

// RecordOf drops the header up to its closing "$" and the trailing "\r\n" or "\n\r\n". A notice
// without a unit header comes back whole, and a bare header gives an empty record.
TEST(UnitPacket, RecordStartsAfterTheLastDollarOfTheHeader) {
    struct Case {
        std::string datagram;
        std::string record;
    } cases[] = {
        {kHead + "01 R 0000 G A0 01/15 10:30 PM\r\n", "01 R 0000 G A0 01/15 10:30 PM"},
        {kHead + "01 N 0000\n\r\n", "01 N 0000"},
        // A "$" inside the id bytes is not the one that ends the header.
        {"<U>$$,<S>" + kMac + "$01 F 0000", "01 F 0000"},
        // Past the first 25 characters a "$" belongs to the record.
        {kHead + "01 I S 0000 G A1 01/15 $9 NAME", "01 I S 0000 G A1 01/15 $9 NAME"},
        {"/*CLOSEDBX 192.168.1.30*/", "/*CLOSEDBX 192.168.1.30*/"},
        {kHead, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordOf(c.datagram), c.record) << c.datagram;
}

TEST(UnitPacket, HeaderOnlyAndCutShortDatagrams) {
    // A header with a lone "\r", and a single character, count as header only; the bare header, a
    // header with "\r\n" and an empty datagram do not.
    EXPECT_TRUE(IsHeaderOnly(kHead + "\r"));
    EXPECT_FALSE(IsHeaderOnly(kHead));
    EXPECT_FALSE(IsHeaderOnly(kHead + "\r\n"));
    EXPECT_TRUE(IsHeaderOnly("x"));
    EXPECT_FALSE(IsHeaderOnly(""));

    // With addresses false only the unit's own fields are checked, so a reply cut inside "<D>" or
    // "<C>" is reported only when addresses is true.
    const std::string config = qvtest::DataFile("devices/ethernet/config-directed.bin");
    struct Case {
        std::string datagram;
        bool addresses;
        std::string field;
    } cases[] = {
        {kHead + "01 R", false, ""},
        {"<U>" + kId, false, "<U>"},
        {"<U>" + kId + "<S>" + kMac.substr(0, 5), false, "<S>"},
        {"<U>" + kId + "<S>" + kMac, false, ""},
        {config.substr(0, config.find("<P>")), true, "<D>"},
        {config.substr(0, config.find("<O>")), true, "<C>"},
        {config.substr(0, config.find("<O>")), false, ""},
        {"/*OPENDBXX 192.168.1.30*/", false, ""},
    };
    // CutShortField names the field the datagram ends inside, or gives "" when nothing is cut. The
    // hex form keeps the binary bytes readable in a failure message.
    for (const Case& c : cases) EXPECT_EQ(CutShortField(c.datagram, c.addresses), c.field) << Bin2Hex(c.datagram);
}

TEST(UnitPacket, DebugFormShowsIdAndSourceAsHexadecimal) {
    // Only the id and source bytes turn to hex; the "$", the record and its line end are kept as
    // they are.
    EXPECT_EQ(FormatPacket(kHead + "01 R\r\n"), "<U>0A1B2C<S>00204A123456$01 R\r\n");
    // Cut short: shown as far as it goes, never read past its end.
    EXPECT_EQ(FormatPacket("<U>" + kId + "<S>\x01\x02"), "<U>0A1B2C<S>0102");
    // A header cut off after one id byte still shows that byte.
    EXPECT_EQ(FormatPacket("<U>\x0A"), "<U>0A");
    EXPECT_EQ(FormatPacket("/*CLOSEDBX 1.2.3.4*/"), "/*CLOSEDBX 1.2.3.4*/");
}

}  // namespace
