// The LAN datagram's text: every kind composed and read back, every field
// of the three call kinds, the malformed texts refused with a reason; the
// roles' ports; the server's files under their network name and that name
// in a client's mount of the share.
#include "monitor/devices/lan/LanRole.h"
#include "monitor/devices/lan/NetMessage.h"
#include "monitor/devices/lan/SharePath.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lan {
namespace {

// Each of the eleven kinds goes through Compose, ParseNetMessage and SenderField; only the SERVER
// kind is given a payload, a share path.
TEST(NetMessage, EveryKindComposesAndReadsBack) {
    const char* kinds[] = {kind::kReceived, kind::kComplete, kind::kLineState, kind::kHelloSharing,
                           kind::kHello,    kind::kServer,   kind::kWakingUp,  kind::kRoger,
                           kind::kGoodbye,  kind::kCloseDb,  kind::kOpenDb};
    for (const char* k : kinds) {
        const std::string text = Compose(k, "192.168.1.10", k == std::string(kind::kServer) ? "\\\\PC\\s\\x" : "");
        EXPECT_EQ(text.substr(0, 25), std::string("/*") + k + " 192.168.1.10*/");
        std::string why;
        const auto message = ParseNetMessage(text, why);
        ASSERT_TRUE(message) << text << ": " << why;
        EXPECT_EQ(message->kind, k);
        EXPECT_EQ(message->sender, "192.168.1.10");
        EXPECT_EQ(message->payload, k == std::string(kind::kServer) ? "\\\\PC\\s\\x" : "");
        EXPECT_EQ(SenderField(text), "192.168.1.10");
    }
    // The payload is everything after the first "*/", another "*/" included.
    std::string why;
    EXPECT_EQ(ParseNetMessage("/*SERVERXX 10.0.0.1*/a*/b", why)->payload, "a*/b");
}

// Each malformed text is refused with its own reason; the expected string is compared whole, so a
// changed reason wording fails here.
TEST(NetMessage, MalformedTextsAreRefusedWithAReason) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "it does not begin with \"/*\""},
        {"RECEIVED 1.2.3.4*/1", "it does not begin with \"/*\""},
        {" /*RECEIVED 1.2.3.4*/", "it does not begin with \"/*\""},
        {"/*RECEIVED", "it is too short for a kind"},
        {"/*Received 1.2.3.4*/", "its kind is not eight capital letters"},
        {"/*RECEIVE1 1.2.3.4*/", "its kind is not eight capital letters"},
        {"/*RECEIVE 1.2.3.4*/", "its kind is not eight capital letters"},
        {"/*RECEIVEDX1.2.3.4*/", "no blank follows its kind"},
        {"/*RECEIVED 1.2.3.4", "its sender is not closed by \"*/\""},
        {"/*RECEIVED */1|2", "it names no sender"},
    };
    for (const auto& c : cases) {
        std::string why;
        // The parser gives back an empty result and fills the reason in the out-parameter.
        EXPECT_FALSE(ParseNetMessage(c.text, why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
    EXPECT_EQ(SenderField("/*RECEIVED 1.2.3.4"), "");
    EXPECT_EQ(SenderField("/*RECE"), "");
    // The sender field is whatever stands there, compared whole by the
    // receiver: 192.168.1.1 is not 192.168.1.10.
    EXPECT_EQ(SenderField("/*ROGERXXX 192.168.1.10*/"), "192.168.1.10");
}

// JoinFields puts a "|" between fields and turns each "|" inside a field into a blank, so "Smith |
// Jones" becomes "Smith   Jones" with three blanks and the field count is kept.
TEST(NetMessage, FieldsNeverHoldTheSeparator) {
    EXPECT_EQ(JoinFields({"2", "5551234567", "Smith | Jones", "10:32pm", "", "In"}),
              "2|5551234567|Smith   Jones|10:32pm||In");
    // The field "|" becomes " " and "||" becomes "  ", which joined gives " |  ".
    EXPECT_EQ(JoinFields({"|", "||"}), " |  ");
    // An empty list joins to an empty string.
    EXPECT_EQ(JoinFields({}), "");
    NetMessage m{"COMPLETE", "1.2.3.4", ""};
    // An empty payload splits into one empty field, not none, so a kind that needs two fields
    // reports 1 for it.
    EXPECT_EQ(m.Fields(), std::vector<std::string>{""});
    m.payload = "a||b|";
    // Empty fields are kept, the trailing one too: "a||b|" gives four fields.
    EXPECT_EQ(m.Fields(), (std::vector<std::string>{"a", "", "b", ""}));
}

// NumberField allows blanks around the digits and a leading minus only; a plus sign, a blank after
// the minus, a fraction, hex or trailing letters are refused, and so is 2147483648, one past the
// largest 32-bit signed value.
TEST(NetMessage, NumbersAreWholeThirtyTwoBitIntegers) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"3", 3},       {" 12 ", 12},   {"-1", -1}, {"0", 0},   {"2147483647", 2147483647},
        {"", {}},       {"  ", {}},     {"+1", {}}, {"3a", {}}, {"1.5", {}},
        {"2147483648", {}}, {"- 1", {}}, {"0x10", {}}};
    for (const auto& [text, value] : cases) EXPECT_EQ(NumberField(text), value) << '"' << text << '"';
}

TEST(NetMessage, ReceivedCarriesEveryField) {
    std::string why;
    // RECEIVED holds six fields in this order: line, number, name, time, address and direction;
    // the address keeps its CR LF.
    const NetMessage m{"RECEIVED", "10.0.0.1", "2|5551234567|Petra Lindqvo|10:32pm|1 Elm St\r\nSpringfield|In"};
    const auto call = ParseReceived(m, why);
    ASSERT_TRUE(call) << why;
    EXPECT_EQ(call->line, 2);
    EXPECT_EQ(call->number, "5551234567");
    EXPECT_EQ(call->name, "Petra Lindqvo");
    EXPECT_EQ(call->time, "10:32pm");
    EXPECT_EQ(call->address, "1 Elm St\r\nSpringfield");
    EXPECT_EQ(call->inOut, "In");
}

TEST(NetMessage, CompleteCarriesEveryField) {
    std::string why;
    // COMPLETE holds eight fields: line, number, name, time, direction, duration, answered and
    // rings; the rings field keeps its blanks as they came.
    const auto call = ParseComplete({"COMPLETE", "10.0.0.1", "3|5550001111|Outgoing Call|09:05am|Out|3725|-1|   "}, why);
    ASSERT_TRUE(call) << why;
    EXPECT_EQ(call->line, 3);
    EXPECT_EQ(call->number, "5550001111");
    EXPECT_EQ(call->name, "Outgoing Call");
    EXPECT_EQ(call->time, "09:05am");
    EXPECT_EQ(call->callType, "Out");
    EXPECT_EQ(call->duration, 3725);
    // An answered field of -1 reads as true here, and 0 reads as false below.
    EXPECT_TRUE(call->answered);
    EXPECT_EQ(call->rings, "   ");
    EXPECT_FALSE(ParseComplete({"COMPLETE", "10.0.0.1", "3|5550001111|X|09:05am|In|5|0|  2"}, why)->answered);
}

// The address and the rings reach the pop-up and the list as they are
// read here: the address keeps the line break between its lines, and no
// other control character reaches a window. (The number and the name pass
// the caller rules, which blank theirs.)
TEST(NetMessage, AddressAndRingsCarryNoControlCharacters) {
    std::string why;
    // In the address, the ESC byte, a lone CR, a lone LF and the DEL byte each become one blank,
    // while each CR LF pair is kept whole.
    const auto call = ParseReceived(
        {"RECEIVED", "10.0.0.1", "2|5551234567|X|10:32pm|1 Elm St\x1b[5m\r\nSpringfield\rIL\n\x7f\r\n|In"}, why);
    ASSERT_TRUE(call) << why;
    EXPECT_EQ(call->address, "1 Elm St [5m\r\nSpringfield IL  \r\n");
    const auto done = ParseComplete({"COMPLETE", "10.0.0.1", "2|5551234567|X|10:32pm|In|5|0|\x1b[1m\r\n2"}, why);
    ASSERT_TRUE(done) << why;
    // In the rings field even the CR LF pair becomes two blanks, so "\x1b[1m\r\n2" turns into "
    // [1m  2".
    EXPECT_EQ(done->rings, " [1m  2");
}

TEST(NetMessage, LineStateCarriesLineAndState) {
    std::string why;
    const auto state = ParseLineState({"LINSTATE", "10.0.0.1", "4|3"}, why);
    ASSERT_TRUE(state) << why;
    EXPECT_EQ(state->line, 4);
    EXPECT_EQ(state->state, 3);
}

// What a server sends of its lines' states is read into the state codes and
// written back from them byte for byte, a code this PC does not know too.
TEST(NetMessage, LineStatesGoBackOutAsTheyCame) {
    // Each payload is parsed and written back unchanged; "1|7" carries a state code that is still
    // written out as 7.
    for (const char* payload : {"1|0", "2|1", "3|3", "4|4", "2|2", "1|7"}) {
        SCOPED_TRACE(payload);
        std::string why;
        const auto state = ParseLineState({"LINSTATE", "10.0.0.1", payload}, why);
        ASSERT_TRUE(state) << why;
        EXPECT_EQ(LineStatePayload(*state), payload);
    }
    // The state kStateAnswered is written as 3.
    EXPECT_EQ(LineStatePayload({2, devices::kStateAnswered}), "2|3");
}

// A field count other than the kind's own is reported with the count found, so a "|" left inside a
// name shows as one field too many.
TEST(NetMessage, CallKindsWithShiftedOrBadFieldsAreRefused) {
    const struct {
        const char* kind;
        const char* payload;
        const char* why;
    } cases[] = {
        // A name holding "|" from a PC that does not blank it.
        {"RECEIVED", "2|5551234567|Smith|Jones|10:32pm||In", "RECEIVED has 7 fields, not 6"},
        {"RECEIVED", "2|5551234567|Smith", "RECEIVED has 3 fields, not 6"},
        {"RECEIVED", "two|5551234567|Smith|10:32pm||In", "the line \"two\" is not a number"},
        {"COMPLETE", "2|5551234567|Smith|Jones|10:32pm|In|65|-1|  1", "COMPLETE has 9 fields, not 8"},
        {"COMPLETE", "2|5551234567|Smith|10:32pm|In|1:05|-1|  1", "the duration \"1:05\" is not a number"},
        {"COMPLETE", "2|5551234567|Smith|10:32pm|In|65|Yes|  1", "the answered \"Yes\" is not a number"},
        {"COMPLETE", "|5551234567|Smith|10:32pm|In|65|-1|  1", "the line \"\" is not a number"},
        {"LINSTATE", "2", "LINSTATE has 1 fields, not 2"},
        {"LINSTATE", "", "LINSTATE has 1 fields, not 2"},
        {"LINSTATE", "2|ring", "the state \"ring\" is not a number"},
        {"LINSTATE", "2|1|0", "LINSTATE has 3 fields, not 2"},
        {"RECEIVED", "2|5551234567|Smith|10:32pm||in", "its direction is neither \"In\" nor \"Out\""},
        {"RECEIVED", "2|5551234567|Smith|10:32pm||\x1b[2J", "its direction is neither \"In\" nor \"Out\""},
        {"COMPLETE", "2|5551234567|Smith|10:32pm|Both|65|-1|  1", "its direction is neither \"In\" nor \"Out\""},
    };
    for (const auto& c : cases) {
        const NetMessage m{c.kind, "10.0.0.1", c.payload};
        std::string why;
        // Each case goes to the parser that its kind names; any kind other than RECEIVED and
        // COMPLETE goes to the LINSTATE parser.
        const bool parsed = c.kind == std::string("RECEIVED")   ? ParseReceived(m, why).has_value()
                            : c.kind == std::string("COMPLETE") ? ParseComplete(m, why).has_value()
                                                                : ParseLineState(m, why).has_value();
        EXPECT_FALSE(parsed) << c.payload;
        EXPECT_EQ(why, c.why) << c.payload;
    }
}

// In these cases a nonzero first argument gives Server, even when the second is also true; a first
// argument of 0 with the second true gives Client; both off gives None; and with the third true
// the case shown gives EthernetPc.
TEST(LanRole, TheServerWinsAndEachRoleHasItsPorts) {
    EXPECT_EQ(RoleOf(1, false, false), LanRole::Server);
    EXPECT_EQ(RoleOf(-1, true, false), LanRole::Server);
    EXPECT_EQ(RoleOf(2, false, false), LanRole::Server);
    EXPECT_EQ(RoleOf(0, true, false), LanRole::Client);
    EXPECT_EQ(RoleOf(0, false, false), LanRole::None);
    EXPECT_EQ(RoleOf(1, true, true), LanRole::EthernetPc);
    // The server listens on 12310 and sends to 12311, and the client does the reverse, so each
    // side sends to the port the other listens on; EthernetPc and None get 0.
    EXPECT_EQ(PortsOf(LanRole::Server).in, 12310);
    EXPECT_EQ(PortsOf(LanRole::Server).out, 12311);
    EXPECT_EQ(PortsOf(LanRole::Client).in, 12311);
    EXPECT_EQ(PortsOf(LanRole::Client).out, 12310);
    EXPECT_EQ(PortsOf(LanRole::EthernetPc).in, 0);
    EXPECT_EQ(PortsOf(LanRole::None).out, 0);
}

TEST(SharePath, TheServersFilesUnderTheDataFoldersNetworkName) {
    const std::string data = "/var/lib/quorvane/Quorvane Software/Quorvane Verasco";
    const std::string pb = data + "/contacts.dat";
    // The part of the path below the data folder is put after the network name with "\" between
    // parts; a trailing "/" on the folder or a trailing "\" on the network name is not doubled.
    EXPECT_EQ(NetworkPathOf(pb, data, "\\\\OFFICE\\Quorvane Verasco"), "\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    EXPECT_EQ(NetworkPathOf(pb, data + "/", "\\\\OFFICE\\QV\\"), "\\\\OFFICE\\QV\\contacts.dat");
    EXPECT_EQ(NetworkPathOf(data + "/sub/x.dat", data, "\\\\OFFICE\\QV"), "\\\\OFFICE\\QV\\sub\\x.dat");
    // Not shared, or not inside the shared folder: the local path itself.
    EXPECT_EQ(NetworkPathOf(pb, data, ""), pb);
    // A network name must begin with "\\" and name something after it; otherwise the local path
    // comes back unchanged.
    EXPECT_EQ(NetworkPathOf(pb, data, "OFFICE\\QV"), pb);
    EXPECT_EQ(NetworkPathOf(pb, data, "\\\\"), pb);
    EXPECT_EQ(NetworkPathOf("/etc/contacts.dat", data, "\\\\OFFICE\\QV"), "/etc/contacts.dat");
    // The folder must match up to a "/" boundary: a sibling folder whose name only begins with the
    // data folder's name is not inside it.
    EXPECT_EQ(NetworkPathOf(data + "x/contacts.dat", data, "\\\\OFFICE\\QV"), data + "x/contacts.dat");
}

// MountedPath drops the server and share parts of a network path and looks up each remaining part
// in the mount, matching names without regard to case.
TEST(SharePath, AClientFindsTheServersFileInItsMountOnly) {
    qvtest::TempDir mount;
    std::filesystem::create_directories(mount / "Quorvane Software/Quorvane Verasco");
    qvtest::WriteFile(mount / "Contacts.DAT", "");
    qvtest::WriteFile(mount / "Quorvane Software/Quorvane Verasco/contacts.dat", "");
    std::string why;
    EXPECT_EQ(MountedPath("\\\\OFFICE\\Quorvane Verasco\\contacts.dat", mount.path(), "contacts.dat", why),
              mount / "Contacts.DAT");
    // Each part is matched case-insensitively against what is already in the mount, and the
    // mount's own spelling is returned; a trailing "/" on the mount is accepted.
    EXPECT_EQ(MountedPath("\\\\srv\\qv\\quorvane software\\QUORVANE VERASCO\\CONTACTS.dat", mount.path() + "/",
                          "contacts.dat", why),
              mount / "Quorvane Software/Quorvane Verasco/contacts.dat");
    // A file not yet there keeps the spelling given.
    EXPECT_EQ(MountedPath("\\\\srv\\qv\\new\\contacts.dat", mount.path(), "contacts.dat", why),
              mount / "new/contacts.dat");

    // Parts that are empty, "." or "..", or that hold "/", are refused, so a path cannot reach
    // outside the mount; the last part must be the expected file name.
    const std::pair<const char*, const char*> refused[] = {
        {"\\\\srv\\qv\\..\\contacts.dat", "a part of it is empty, \".\" or \"..\", or holds \"/\""},
        {"\\\\srv\\qv\\.\\contacts.dat", "a part of it is empty, \".\" or \"..\", or holds \"/\""},
        {"\\\\srv\\qv\\a\\\\contacts.dat", "a part of it is empty, \".\" or \"..\", or holds \"/\""},
        {"\\\\srv\\qv\\../../etc\\contacts.dat", "a part of it is empty, \".\" or \"..\", or holds \"/\""},
        {"\\\\srv\\qv\\..", "a part of it is empty, \".\" or \"..\", or holds \"/\""},
        {"\\\\srv\\qv\\passwd", "it does not name contacts.dat"},
        {"\\\\srv\\qv\\contacts.dat\\x", "it does not name contacts.dat"},
        {"\\\\srv\\qv", "it names no file in a share"},
        {"\\\\srv\\\\contacts.dat", "it names no file in a share"},
        {"\\\\\\qv\\contacts.dat", "it names no file in a share"},
        {"/var/lib/quorvane/contacts.dat", "it is no network path"},
        {"\\srv\\qv\\contacts.dat", "it is no network path"},
    };
    for (const auto& [path, reason] : refused) {
        std::string refusal;
        EXPECT_FALSE(MountedPath(path, mount.path(), "contacts.dat", refusal)) << path;
        EXPECT_EQ(refusal, reason) << path;
    }
    // The length 25 keeps the embedded NUL and the characters after it in the string; such a path
    // is refused.
    EXPECT_FALSE(MountedPath(std::string("\\\\srv\\qv\\a\0b\\contacts.dat", 25), mount.path(), "contacts.dat", why));
    // An empty mount is refused before the path is looked at, with its own reason.
    EXPECT_FALSE(MountedPath("\\\\srv\\qv\\contacts.dat", "", "contacts.dat", why));
    EXPECT_EQ(why, "no share mount is set on this PC");
}

}  // namespace
}  // namespace lan
