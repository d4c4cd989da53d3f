// LAN sharing of PCs on a network in memory: the ports and the opening
// blanks, the handshake whichever PC starts first, the server's calls at
// its clients, the goodbye, the shared files in the client's mount, the
// phonebook notices, the logs; strangers', spoofed and malformed datagrams
// dropped and noted; the Ethernet PC's notices through the units' socket;
// a port that cannot be bound.
#include "monitor/devices/lan/LanHost.h"
#include "monitor/devices/lan/LanSharing.h"
#include "monitor/devices/lan/NetMessage.h"
#include "platform/LocalAddress.h"
#include "platform/PortMap.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/devices/lan/FakeLan.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace lan {
namespace {

using lantest::FakeLan;

// The server's address is the start of the client's, which the test of the sender field relies on.
const std::string kServerIP = "192.168.1.1";
const std::string kClientIP = "192.168.1.10";
const std::string kOtherIP = "192.168.1.77";

// Stands in for the program around LanSharing: settings are plain fields set before Start, and
// every call back is recorded as text for comparison.
struct FakeHost final : LanHost {
    int netServer = 0;
    bool netClient = false, sharePhonebook = false, shareLogs = false, debugNetwork = false, isEthernet = false;
    bool closing = false;
    std::string dataPath = "/data/Quorvane Verasco", sharedAs, shareMount;
    std::vector<std::string> events, status, netLog, errorLog, unitSends;

    int NetServer() const override { return netServer; }
    bool NetClient() const override { return netClient; }
    bool SharePhonebook() const override { return sharePhonebook; }
    bool ShareLogs() const override { return shareLogs; }
    bool DebugNetwork() const override { return debugNetwork; }
    bool IsEthernet() const override { return isEthernet; }
    // Clears both sharing flags, as well as recording the call, so tests can check that sharing
    // was really ended.
    void StopSharing() override {
        sharePhonebook = shareLogs = false;
        events.push_back("StopSharing");
    }
    bool Closing() const override { return closing; }
    std::string DataPath() const override { return dataPath; }
    std::string SharedAs() const override { return sharedAs; }
    std::string ShareMount() const override { return shareMount; }
    // Fields are joined with JoinFields, so expectations read as "|"-separated lists.
    void CallReceived(const ReceivedCall& c) override {
        events.push_back("Received " + JoinFields({std::to_string(c.line), c.number, c.name, c.time, c.address, c.inOut}));
    }
    void CallComplete(const CompletedCall& c) override {
        events.push_back("Complete " + JoinFields({std::to_string(c.line), c.number, c.name, c.time, c.callType,
                                                   std::to_string(c.duration), c.answered ? "yes" : "no", c.rings}));
    }
    void CallStateChange(int line, devices::CallStateCode state) override {
        events.push_back("State " + std::to_string(line) + " " + std::to_string(static_cast<int>(state)));
    }
    // ServerCallsEnd grows this by 100 per step, so each entry in lostMarks shows at which step a
    // lost call was first heard.
    std::int64_t callLogSize = 0;
    std::vector<std::int64_t> lostMarks;
    std::int64_t CallLogSize() const override { return callLogSize; }
    void CallLost(const CompletedCall& c, std::int64_t logMark) override {
        lostMarks.push_back(logMark);
        events.push_back("Lost " + JoinFields({std::to_string(c.line), c.number, c.name, c.time, c.callType,
                                               std::to_string(c.duration), c.answered ? "yes" : "no", c.rings}));
    }
    void PhonebookNotice(const std::string& notice) override { events.push_back("Notice " + notice); }
    void UsePhonebook(const std::string& path) override { events.push_back("Phonebook " + path); }
    void UseCallLog(const std::string& path) override { events.push_back("CallLog " + path); }
    void ShowStatus(const std::string& text) override { status.push_back(text); }
    void WriteNetLog(const std::string& text) override { netLog.push_back(text); }
    void WriteErrorLog(const std::string& text) override { errorLog.push_back(text); }
    void ShowFolderProperties(const std::string& path) override { events.push_back("Properties " + path); }
    void SendThroughUnits(const std::string& datagram) override { unitSends.push_back(datagram); }
};

// One PC of the office: its host and its LAN sharing on the bus.
struct Pc {
    // host is declared before sharing, so it is built before the LanSharing that is handed a
    // reference to it. The sockets come from the bus, so they sit on the shared network.
    Pc(FakeLan& bus, const std::string& address) : ip(address), sharing(host, bus.PC(address)) {}
    void Start() {
        // The local address is forced only for the start, so LanSharing takes ip as its own. It is
        // cleared right after so the next PC's start does not inherit it.
        platform::SetLocalIPv4AddressForTesting(ip);
        sharing.StartNetwork();
        platform::SetLocalIPv4AddressForTesting(std::nullopt);
    }
    std::string ip;
    FakeHost host;
    LanSharing sharing;
};

class LanSharingTest : public ::testing::Test {
protected:
    // One server with a shared folder and one client; each test starts them itself.
    void SetUp() override {
        server_.host.netServer = 1;
        server_.host.sharedAs = "\\\\OFFICE\\Quorvane Verasco";
        client_.host.netClient = true;
    }
    // Clears the forced address so no test passes it on to the next.
    void TearDown() override { platform::SetLocalIPv4AddressForTesting(std::nullopt); }

    // Both PCs running and the client knowing its server.
    void Connect() {
        // The server starts first, so the client's HELLO gets its answer once the bus is pumped.
        server_.Start();
        client_.Start();
        FakeLan::Pump();
        ASSERT_TRUE(client_.sharing.ServerKnown());
        // Sent datagrams and status lines of the handshake are cleared, so each test sees only
        // what follows.
        bus_.sent.clear();
        client_.host.status.clear();
        server_.host.status.clear();
    }
    // A datagram from the server's address to the clients' port.
    void FromServer(const std::string& text, const std::string& from = kServerIP) {
        // The datagram is broadcast on kServerPort, reaching every socket bound there on any PC.
        bus_.Send(from, text, platform::BroadcastAddress(), kServerPort);
        FakeLan::Pump();
    }

    // boxes_ is declared first, so it is in place before the PCs exist and is destroyed after
    // them; every box they raise goes to it.
    platform::testing::ScriptedMessageBoxes boxes_;
    // The bus comes before the PCs, whose constructors ask it for socket factories.
    FakeLan bus_;
    Pc server_{bus_, kServerIP};
    Pc client_{bus_, kClientIP};
};

TEST_F(LanSharingTest, EachRoleBindsItsPortsAndOpensWithABlank) {
    server_.Start();
    client_.Start();
    // Sockets are numbered in the order they were made: 0 and 1 are the server's, 2 and 3 the
    // client's.
    ASSERT_EQ(bus_.sockets.size(), 4u);
    // The two roles bind the same two ports in opposite order.
    EXPECT_EQ(server_.sharing.Socket(0)->LocalPort(), 12310);
    EXPECT_EQ(server_.sharing.Socket(1)->LocalPort(), 12311);
    EXPECT_EQ(client_.sharing.Socket(0)->LocalPort(), 12311);
    EXPECT_EQ(client_.sharing.Socket(1)->LocalPort(), 12310);
    const std::string all = platform::BroadcastAddress();
    // Each socket's first datagram: one blank, to the broadcast address.
    using Sent = platform::testing::FakeDatagramSocket::Sent;
    // at(0) fails the test if a socket sent nothing at all.
    const auto first = [](int socket, const std::vector<platform::testing::FakeDatagramSocket*>& s) -> Sent {
        return s[static_cast<std::size_t>(socket)]->sent.at(0);
    };
    EXPECT_EQ(first(0, bus_.sockets).bytes, " ");
    // Each blank goes to the port of the PC's other socket: the socket on 12310 sends to 12311,
    // and the one on 12311 to 12310.
    EXPECT_EQ(first(0, bus_.sockets).port, 12311);
    EXPECT_EQ(first(1, bus_.sockets).port, 12310);
    EXPECT_EQ(first(2, bus_.sockets).port, 12310);
    EXPECT_EQ(first(3, bus_.sockets).port, 12311);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(first(s, bus_.sockets).host, all);
    // Delivering the blanks must not be taken for a malformed message.
    FakeLan::Pump();
    // Nobody takes the blanks for a message.
    EXPECT_TRUE(server_.host.errorLog.empty());
    EXPECT_TRUE(client_.host.errorLog.empty());
    // A PC with no role opens nothing.
    Pc alone(bus_, kOtherIP);
    alone.Start();
    EXPECT_EQ(bus_.sockets.size(), 4u);
    EXPECT_EQ(alone.sharing.Socket(1), nullptr);
}

TEST_F(LanSharingTest, AClientStartingWhileTheServerRunsIsAnsweredAndConnects) {
    server_.Start();
    FakeLan::Pump();
    bus_.sent.clear();
    client_.Start();
    FakeLan::Pump();

    // The client's HELLOXXX is broadcast to 12311 and the server's SERVERXX answer goes to 12310.
    const auto hello = bus_.Of("HELLOXXX");
    ASSERT_EQ(hello.size(), 1u);
    EXPECT_EQ(hello[0].bytes, "/*HELLOXXX 192.168.1.10*/");
    EXPECT_EQ(hello[0].to, platform::BroadcastAddress());
    EXPECT_EQ(hello[0].port, 12311);
    const auto answer = bus_.Of("SERVERXX");
    ASSERT_EQ(answer.size(), 1u);
    // The answer's payload is the server's share name followed by "\contacts.dat".
    EXPECT_EQ(answer[0].bytes, "/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    EXPECT_EQ(answer[0].port, 12310);
    // The client's answers go to the server alone.
    const auto waking = bus_.Of("WAKINGUP"), roger = bus_.Of("ROGERXXX");
    ASSERT_EQ(waking.size(), 1u);
    ASSERT_EQ(roger.size(), 1u);
    EXPECT_EQ(waking[0].bytes, "/*WAKINGUP 192.168.1.10*/");
    EXPECT_EQ(roger[0].bytes, "/*ROGERXXX 192.168.1.10*/");
    for (const auto& s : {waking[0], roger[0]}) {
        EXPECT_EQ(s.to, kServerIP);
        EXPECT_EQ(s.port, 12311);
    }
    EXPECT_TRUE(client_.sharing.ServerKnown());
    EXPECT_EQ(client_.sharing.ServerAddress(), kServerIP);
    // The client reports once; the server reports twice.
    EXPECT_EQ(client_.host.status, std::vector<std::string>{" Network Client: Connected"});
    // The answer to the HELLO, then the ROGERXXX.
    EXPECT_EQ(server_.host.status,
              (std::vector<std::string>{" Network Server: Connected", " Network Server: Connected"}));
    EXPECT_TRUE(server_.host.errorLog.empty());
    EXPECT_TRUE(client_.host.errorLog.empty());
}

TEST_F(LanSharingTest, AClientFindsAServerThatStartsAfterIt) {
    // With shareLogs set, the client's greeting is HELLOSPB instead of HELLOXXX.
    client_.host.shareLogs = true;
    client_.Start();
    FakeLan::Pump();
    ASSERT_EQ(bus_.Of("HELLOSPB").size(), 1u);
    EXPECT_EQ(bus_.Of("HELLOSPB")[0].bytes, "/*HELLOSPB 192.168.1.10*/");
    EXPECT_FALSE(client_.sharing.ServerKnown());
    // The client's HELLOSPB went out before the server had sockets, so only the server's own start
    // announcement reaches the client.
    server_.Start();
    FakeLan::Pump();
    EXPECT_TRUE(client_.sharing.ServerKnown());
    EXPECT_EQ(bus_.Of("ROGERXXX").size(), 1u);
    // The server heard the client only after it had started: it answers nothing more.
    EXPECT_EQ(bus_.Of("SERVERXX").size(), 1u);
}

// Each Send builds a header naming the server, so the client's checks of the sender pass.
TEST_F(LanSharingTest, TheServersCallsReachTheClientWithEveryField) {
    Connect();
    server_.sharing.Send(kind::kLineState, "2|1");
    server_.sharing.Send(kind::kReceived, JoinFields({"2", "5551234567", "Petra Lindqvo", "10:32pm",
                                                      "1 Elm St\r\nSpringfield IL", "In"}));
    // A "-1" in the answered field shows as "yes", and the rings field "  1" is passed on
    // unchanged.
    server_.sharing.Send(kind::kComplete, "2|5551234567|Petra Lindqvo|10:32pm|In|65|-1|  1");
    FakeLan::Pump();
    const std::vector<std::string> expected = {
        "State 2 1", "Received 2|5551234567|Petra Lindqvo|10:32pm|1 Elm St\r\nSpringfield IL|In",
        "Complete 2|5551234567|Petra Lindqvo|10:32pm|In|65|yes|  1"};
    EXPECT_EQ(client_.host.events, expected);
    // The server broadcasts to every client; it takes none of it itself.
    for (const auto& s : bus_.sent) EXPECT_EQ(s.to, platform::BroadcastAddress()) << s.bytes;
    EXPECT_TRUE(server_.host.events.empty());
    EXPECT_TRUE(client_.host.errorLog.empty());
}

// What the client heard of the server's call on line 2 before the server
// let go of it (each step a second after the one before, the call log 100
// bytes longer at each), and what ends it.
struct LostCallCase {
    const char* name;
    // Each entry is a kind, a blank and a payload; "GOODBYEX " has an empty payload.
    std::vector<std::string> heard;  // "kind payload", or "goodbye"
    std::vector<std::string> lost;   // the calls the client completes itself
    // The log's size when the client first heard of each of them.
    std::vector<std::int64_t> marks;
};

// gtest prints a failing parameter through this, so only the case's name is shown.
void PrintTo(const LostCallCase& c, std::ostream* os) { *os << c.name; }

// Adds a fake clock that the test moves one second per step; the durations of the lost calls are
// measured on it.
class ServerCallsEnd : public LanSharingTest, public ::testing::WithParamInterface<LostCallCase> {
protected:
    platform::testing::FakeClock clock_;
};

// The empty field between the time and "In" is the caller's address.
const char* const kReceived = "RECEIVED 2|5551234567|Petra Lindqvo|10:32pm||In";

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerCallsEnd,
    ::testing::Values(
        // The server restarted during the call reports its end as idle.
        LostCallCase{"IdleWithoutCompletion",
                     {"LINSTATE 2|1", kReceived, "LINSTATE 2|1", "LINSTATE 2|3", "SERVERXX \\\\OFFICE\\Q\\contacts.dat",
                      "LINSTATE 2|0", "LINSTATE 2|0"},
                     {"Lost 2|5551234567|Petra Lindqvo|10:32pm|In|2|yes|2"},
                     {0}},
        LostCallCase{"UnansweredIdleWithoutCompletion",
                     {"LINSTATE 2|1", kReceived, "LINSTATE 2|1", "LINSTATE 2|0"},
                     {"Lost 2|5551234567|Petra Lindqvo|10:32pm|In|1|no|2"},
                     {0}},
        LostCallCase{"OutgoingIdleWithoutCompletion",
                     {"LINSTATE 3|4", "RECEIVED 3|5550001111|Outgoing Call|10:32pm||Out", "LINSTATE 3|0"},
                     {"Lost 3|5550001111|Outgoing Call|10:32pm|Out|2|no|"},
                     {0}},
        // A server that leaves completes none of its calls.
        LostCallCase{"Goodbye",
                     {"LINSTATE 2|1", kReceived, "LINSTATE 2|3", "LINSTATE 1|4",
                      "RECEIVED 1|5550001111|Outgoing Call|10:32pm||Out", "GOODBYEX "},
                     {"Lost 1|5550001111|Outgoing Call|10:32pm|Out|2|no|",
                      "Lost 2|5551234567|Petra Lindqvo|10:32pm|In|3|yes|1"},
                     {300, 0}},
        // The server's own completion, its line's idle after it, and its
        // answer to another client's HELLO in the middle of a call.
        LostCallCase{"CompletedByTheServer",
                     {"LINSTATE 2|1", kReceived, "LINSTATE 2|3", "SERVERXX \\\\OFFICE\\Q\\contacts.dat",
                      "COMPLETE 2|5551234567|Petra Lindqvo|10:32pm|In|65|-1|  1", "LINSTATE 2|0", "GOODBYEX "},
                     {},
                     {}},
        // A line that rang without a caller (or a goodbye between calls).
        LostCallCase{"NoCaller", {"LINSTATE 2|1", "LINSTATE 2|0", "GOODBYEX "}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each step becomes a datagram from the server's address. Time and log size move on after it, so
// the next step is one second later and 100 bytes further on.
TEST_P(ServerCallsEnd, ACallTheServerWillNotCompleteIsCompletedByTheClient) {
    Connect();
    client_.host.events.clear();
    for (const std::string& step : GetParam().heard) {
        // Splitting at the first blank gives the kind and payload, so "GOODBYEX " yields an empty
        // payload.
        const auto blank = step.find(' ');
        FromServer(Compose(step.substr(0, blank), kServerIP, step.substr(blank + 1)));
        clock_.Advance(1000);
        client_.host.callLogSize += 100;
    }
    std::vector<std::string> lost;
    // Only the Lost events are compared; states and received calls the client also records are
    // ignored.
    for (const std::string& event : client_.host.events)
        if (event.rfind("Lost ", 0) == 0) lost.push_back(event);
    EXPECT_EQ(lost, GetParam().lost);
    EXPECT_EQ(client_.host.lostMarks, GetParam().marks);
    EXPECT_TRUE(client_.host.errorLog.empty());
}

TEST_F(LanSharingTest, AServerAtOneAddressHearsAClientWhoseAddressBeginsTheSame) {
    // 192.168.1.1 is the beginning of 192.168.1.10: only the whole sender
    // field makes a datagram this PC's own.
    server_.Start();
    client_.Start();
    FakeLan::Pump();
    // Two status lines mean the server answered the client's HELLO and heard its ROGERXXX, rather
    // than taking them for its own datagrams.
    EXPECT_EQ(server_.host.status.size(), 2u);
    EXPECT_TRUE(client_.sharing.ServerKnown());
}

// Each bad datagram must leave no event and exactly one error line, which names the sender, the
// reason and the text.
TEST_F(LanSharingTest, StrangersSpoofersAndMalformedDatagramsAreDroppedAndNoted) {
    Connect();
    const struct {
        const char* name;
        std::string from;
        std::string text;
        const char* noted;
    } cases[] = {
        {"another PC names the server", kOtherIP, "/*RECEIVED 192.168.1.1*/1|5551234567|X|10:32pm||In",
         "it names another sender (192.168.1.1)"},
        {"a second server", kOtherIP, "/*RECEIVED 192.168.1.77*/1|5551234567|X|10:32pm||In",
         "it is not from this PC's server 192.168.1.1"},
        {"a second server's line state", kOtherIP, "/*LINSTATE 192.168.1.77*/1|1",
         "it is not from this PC's server 192.168.1.1"},
        {"a stranger's goodbye", kOtherIP, "/*GOODBYEX 192.168.1.77*/", "it is not from this PC's server 192.168.1.1"},
        {"no message", kServerIP, "hello\r\nworld", "it does not begin with \"/*\""},
        {"a bad kind", kServerIP, "/*received 192.168.1.1*/", "its kind is not eight capital letters"},
        {"shifted fields", kServerIP, "/*RECEIVED 192.168.1.1*/1|5551234567|A|B|10:32pm||In",
         "RECEIVED has 7 fields, not 6"},
        {"a duration that is no number", kServerIP, "/*COMPLETE 192.168.1.1*/1|5551234567|A|B|10:32pm|In|65|-1",
         "the duration \"In\" is not a number"},
        {"a state that is no number", kServerIP, "/*LINSTATE 192.168.1.1*/1|x", "the state \"x\" is not a number"},
    };
    for (const auto& c : cases) {
        client_.host.errorLog.clear();
        FromServer(c.text, c.from);
        EXPECT_TRUE(client_.host.events.empty()) << c.name;
        ASSERT_EQ(client_.host.errorLog.size(), 1u) << c.name;
        // The "\r\n" of the one text that has it appears as two dots in the note.
        EXPECT_EQ(client_.host.errorLog[0], "fMain.DataArrival: dropped a LAN message from " + c.from + ": " +
                                                c.noted + ": " + (c.text == "hello\r\nworld" ? "hello..world" : c.text))
            << c.name;
    }
    // Dropped datagrams change nothing: the server stays known, and no box or status appears.
    EXPECT_TRUE(client_.sharing.ServerKnown());
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_TRUE(client_.host.status.empty());
    // A long stranger's datagram is noted cut short.
    client_.host.errorLog.clear();
    // The note keeps 203 characters of the 500-character text.
    FromServer(std::string(500, 'x'), kOtherIP);
    ASSERT_EQ(client_.host.errorLog.size(), 1u);
    EXPECT_EQ(client_.host.errorLog[0].size(),
              std::string("fMain.DataArrival: dropped a LAN message from 192.168.1.77: it does not begin with "
                          "\"/*\": ").size() + 203);
}

// Before a server is known, the client takes a call message from a PC whose header names that same
// PC.
TEST_F(LanSharingTest, BeforeAServerIsKnownCallsAreTakenFromAnyPcThatNamesItself) {
    client_.Start();
    FakeLan::Pump();
    FromServer("/*LINSTATE 192.168.1.77*/3|1", kOtherIP);
    EXPECT_EQ(client_.host.events, std::vector<std::string>{"State 3 1"});
    // A server takes no call message.
    server_.Start();
    // Sent straight to the server's address, on the port the client's own datagrams use.
    bus_.Send(kClientIP, "/*LINSTATE 192.168.1.10*/3|1", kServerIP, kClientPort);
    FakeLan::Pump();
    EXPECT_TRUE(server_.host.events.empty());
}

// The server's calls the system dropped at a client's port, its buffer
// full, are told in the client's error log, at the port's own few lines a
// minute.
TEST_F(LanSharingTest, DatagramsTheSystemDroppedAreCountedInTheErrorLog) {
    Connect();
    // The fourth socket made is the client's second, bound to 12310; the ASSERT checks it is the
    // one the client listens on.
    platform::testing::FakeDatagramSocket& heard = *bus_.sockets[3];
    ASSERT_EQ(client_.sharing.Socket(1), &heard);
    // Drop(count, total) reports count newly dropped datagrams and total dropped since the port
    // opened; both appear in the note.
    heard.Drop(57, 57);
    heard.Drop(3, 60);
    EXPECT_EQ(client_.host.errorLog,
              (std::vector<std::string>{"UDP port 12310: the system dropped 57 datagrams that came faster than they "
                                        "were read (57 since the port was opened)",
                                        "UDP port 12310: the system dropped 3 datagrams that came faster than they "
                                        "were read (60 since the port was opened)"}));
    // The two lines above count toward the limit. The ten later drops add lines only up to
    // kLinesPerMinute, plus one notice that the rest are not written.
    for (int i = 0; i < 10; ++i) heard.Drop(1, 61 + i);
    EXPECT_EQ(client_.host.errorLog.size(), static_cast<std::size_t>(devices::ErrorLogGate::kLinesPerMinute) + 1)
        << "and one notice";
}

TEST_F(LanSharingTest, GoodbyeSetsTheClientOfflineUntilTheServerIsBack) {
    // Only logs are shared, so the reconnect below switches the call log alone.
    client_.host.shareLogs = true;
    client_.host.shareMount = "/mnt/office";
    Connect();
    client_.host.events.clear();
    server_.sharing.SayGoodbye();
    FakeLan::Pump();
    ASSERT_EQ(bus_.Of("GOODBYEX").size(), 1u);
    EXPECT_EQ(bus_.Of("GOODBYEX")[0].bytes, "/*GOODBYEX 192.168.1.1*/");
    // The server closes its second socket when it says goodbye.
    EXPECT_FALSE(server_.sharing.Socket(1)->IsOpen());
    EXPECT_EQ(client_.host.status, std::vector<std::string>{" Network Client: Offline"});
    EXPECT_FALSE(client_.sharing.ServerKnown());
    // The server's next start makes it known again and the files are
    // switched again: the first SERVERXX after a goodbye.
    server_.Start();
    FakeLan::Pump();
    EXPECT_TRUE(client_.sharing.ServerKnown());
    EXPECT_EQ(client_.host.status.back(), " Network Client: Connected");
    // The call log is taken from the client's mount once the server is back after a goodbye.
    EXPECT_EQ(client_.host.events, std::vector<std::string>{"CallLog /mnt/office/callLogs.txt"});
    // A SERVERXX while the server is known switches nothing.
    server_.sharing.Send(kind::kServer, "\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    FakeLan::Pump();
    EXPECT_EQ(client_.host.events.size(), 1u);
}

TEST_F(LanSharingTest, TheServerAnnouncesItselfAgainAfterAnotherPcsGoodbye) {
    Connect();
    // The client's goodbye makes the server broadcast its SERVERXX again, and report Connected
    // once.
    client_.sharing.SayGoodbye();
    FakeLan::Pump();
    const auto again = bus_.Of("SERVERXX");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].bytes, "/*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    EXPECT_EQ(server_.host.status, std::vector<std::string>{" Network Server: Connected"});
}

TEST_F(LanSharingTest, AServerWhoseFolderIsNotSharedExplainsOnlyToAClientThatAskedForIt) {
    // With no share name, the server has no path to give a client.
    server_.host.sharedAs.clear();
    server_.Start();
    FakeLan::Pump();
    bus_.sent.clear();
    // HELLOXXX: no answer, no box.
    client_.Start();
    FakeLan::Pump();
    // The plain HELLOXXX gets neither an answer nor a box.
    EXPECT_TRUE(bus_.Of("SERVERXX").empty());
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_FALSE(client_.sharing.ServerKnown());

    // OK on the box makes the server open the folder properties, which is why a Properties event
    // follows.
    boxes_.Queue(platform::Answer::OK);
    // Two HELLOSPB datagrams from the client: the first raises the box, and the second only adds
    // an error line.
    for (int i = 0; i < 2; ++i)
        bus_.Send(kClientIP, "/*HELLOSPB 192.168.1.10*/", platform::BroadcastAddress(), kClientPort);
    FakeLan::Pump();
    EXPECT_TRUE(bus_.Of("SERVERXX").empty());
    // Once a run: the client's second asking is noted in the error log.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const platform::BoxRequest& box = boxes_.shown()[0];
    EXPECT_EQ(box.title, "The Phonebook Is Not In A Shared Folder.");
    EXPECT_EQ(box.buttons, platform::Buttons::OKCancel);
    EXPECT_EQ(box.icon, platform::Icon::Information);
    EXPECT_EQ(box.text,
              "Quorvane needs to pass a shared phonebook path as requested by a client.\r\n\r\n"
              "/data/Quorvane Verasco\r\n\r\n"
              "Click OK to open the folder properties dialog\r\n\r\n"
              "1) Uncheck Read Only on the General tab.\r\n2) Click the Share tab.\r\n3) Assign a share name.\r\n"
              "4) Click the Apply button.\r\n\r\n"
              "Choose Apply Changes To This Folder, Subfolders And Files when asked\r\n\r\n"
              "When you are done restart Quorvane.\r\n");
    EXPECT_EQ(server_.host.events, std::vector<std::string>{"Properties /data/Quorvane Verasco"});
    ASSERT_EQ(server_.host.errorLog.size(), 1u);
    // rfind at position 0 checks only the start of the note; the text's "\r\n" pairs appear as
    // dots.
    EXPECT_EQ(server_.host.errorLog[0].rfind(
                  "fMain.DataArrival: a box raised again by a LAN message from 192.168.1.10 is not shown: "
                  "The Phonebook Is Not In A Shared Folder.: "
                  "Quorvane needs to pass a shared phonebook path as requested by a client.....",
                  0),
              0u)
        << server_.host.errorLog[0];
}

// Fifty strangers, each asking once, and one asking fifty times: one box
// in all, and the rest in the error log, each sender held to its few
// lines a minute.
TEST_F(LanSharingTest, ABoxDatagramsRaiseIsShownOnceARunAndItsRepeatsAreLoggedWithinEachSendersLimit) {
    server_.host.sharedAs.clear();
    server_.Start();
    FakeLan::Pump();
    // Cancel on the one box means the folder is never opened.
    boxes_.Queue(platform::Answer::Cancel);
    for (int i = 0; i < 50; ++i) {
        const std::string stranger = "192.168.2." + std::to_string(i + 1);
        bus_.Send(stranger, "/*HELLOSPB " + stranger + "*/", platform::BroadcastAddress(), kClientPort);
    }
    for (int i = 0; i < 50; ++i)
        bus_.Send(kOtherIP, "/*HELLOSPB " + kOtherIP + "*/", platform::BroadcastAddress(), kClientPort);
    FakeLan::Pump();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].title, "The Phonebook Is Not In A Shared Folder.");
    EXPECT_TRUE(server_.host.events.empty()) << "the folder opened for a box nobody saw";
    std::size_t strangers = 0, repeater = 0;
    for (const std::string& line : server_.host.errorLog) {
        if (line.find("raised again by a LAN message from 192.168.2.") != std::string::npos) ++strangers;
        if (line.find("raised again by a LAN message from " + kOtherIP) != std::string::npos) ++repeater;
    }
    // The first stranger raised the box. Each of the other 49 asked once, within its own limit, so
    // all 49 are logged. The one sender asking fifty times is logged up to kLinesPerMinute,
    // followed by one notice.
    EXPECT_EQ(strangers, 49u);
    EXPECT_EQ(repeater, static_cast<std::size_t>(devices::ErrorLogGate::kLinesPerMinute));
    EXPECT_EQ(server_.host.errorLog.size(), 49u + devices::ErrorLogGate::kLinesPerMinute + 1) << "and one notice";
}

// Gives the client a real mount holding the server's two files. Announce starts the client alone
// and fakes the server's SERVERXX with the given payload.
class SharedFiles : public LanSharingTest {
protected:
    void SetUp() override {
        LanSharingTest::SetUp();
        // The files are made empty; only their names matter.
        std::filesystem::create_directories(mount_.path());
        qvtest::WriteFile(mount_ / "CallLogs.txt", "");
        qvtest::WriteFile(mount_ / "contacts.dat", "");
        client_.host.shareMount = mount_.path();
    }
    void Announce(const std::string& payload) {
        client_.Start();
        FakeLan::Pump();
        FromServer("/*SERVERXX 192.168.1.1*/" + payload);
    }
    qvtest::TempDir mount_;
};

TEST_F(SharedFiles, AClientSharingBothOpensTheServersLogAndPhonebookInItsMount) {
    client_.host.shareLogs = client_.host.sharePhonebook = true;
    // The call log's event comes before the phonebook's, and the status shows connecting before
    // connected.
    Announce("\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    // The log's name is the server's, whatever its letter case.
    const std::vector<std::string> expected = {"CallLog " + mount_ / "CallLogs.txt",
                                               "Phonebook " + mount_ / "contacts.dat"};
    EXPECT_EQ(client_.host.events, expected);
    EXPECT_EQ(client_.host.status,
              (std::vector<std::string>{" Connecting To Remote Phonebook...", " Network Client: Connected"}));
    EXPECT_TRUE(client_.host.errorLog.empty());
}

TEST_F(SharedFiles, OnlyThePhonebookOrOnlyTheLog) {
    client_.host.sharePhonebook = true;
    Announce("\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    EXPECT_EQ(client_.host.events, std::vector<std::string>{"Phonebook " + mount_ / "contacts.dat"});
}

// Each case uses a fresh bus and client, so a sharing stopped by one case does not carry into the
// next.
TEST_F(SharedFiles, APathOutsideTheMountOrWithoutOneEndsSharing) {
    const struct {
        const char* payload;
        const char* noted;  // "" when nothing is noted
    } cases[] = {
        {"", ""},
        {"/var/lib/quorvane/Quorvane Software/Quorvane Verasco/contacts.dat", ""},
        {"\\\\OFFICE\\QV\\..\\..\\etc\\contacts.dat", "a part of it is empty, \".\" or \"..\", or holds \"/\""},
        {"\\\\OFFICE\\QV\\secrets.txt", "it does not name contacts.dat"},
    };
    for (const auto& c : cases) {
        FakeLan bus;
        Pc client(bus, kClientIP);
        client.host.netClient = client.host.shareLogs = client.host.sharePhonebook = true;
        client.host.shareMount = mount_.path();
        client.Start();
        // The SERVERXX is broadcast on kServerPort from the server's address, which this client
        // has not heard before.
        bus.Send(kServerIP, std::string("/*SERVERXX 192.168.1.1*/") + c.payload, platform::BroadcastAddress(),
                 kServerPort);
        FakeLan::Pump();
        EXPECT_EQ(client.host.events, std::vector<std::string>{"StopSharing"}) << c.payload;
        EXPECT_FALSE(client.host.shareLogs || client.host.sharePhonebook);
        EXPECT_EQ(client.host.status,
                  (std::vector<std::string>{" Cannot Connect To Remote Phonebook...", " Network Client: Connected"}))
            << c.payload;
        // An empty payload and a path that is not a share name end sharing without a note; ".."
        // parts and other file names are noted.
        if (*c.noted == '\0') {
            EXPECT_TRUE(client.host.errorLog.empty()) << c.payload;
        } else {
            ASSERT_EQ(client.host.errorLog.size(), 1u) << c.payload;
            EXPECT_EQ(client.host.errorLog[0], std::string("fMain.DataArrival: the server's phonebook path ") +
                                                   c.payload + " is not used: " + c.noted);
        }
        // The server is known all the same: its calls still come.
        EXPECT_TRUE(client.sharing.ServerKnown());
    }
}

TEST_F(SharedFiles, NoMountMeansNoSharing) {
    client_.host.shareLogs = true;
    client_.host.shareMount.clear();
    // The client shares logs but has no mount, so sharing ends and the missing mount is noted.
    Announce("\\\\OFFICE\\Quorvane Verasco\\contacts.dat");
    EXPECT_EQ(client_.host.events, std::vector<std::string>{"StopSharing"});
    ASSERT_EQ(client_.host.errorLog.size(), 1u);
    EXPECT_NE(client_.host.errorLog[0].find("no share mount is set on this PC"), std::string::npos);
}

TEST_F(LanSharingTest, PhonebookNoticesReachAClientSharingThePhonebook) {
    client_.host.sharePhonebook = true;
    client_.host.shareMount = "/mnt/office";
    Connect();
    client_.host.events.clear();
    // Notices from the server reach the host as the bare kind, without sender or payload.
    server_.sharing.Send(kind::kCloseDb);
    server_.sharing.Send(kind::kOpenDb);
    // The phonebook's owner may be another PC.
    bus_.Send(kOtherIP, "/*CLOSEDBX 192.168.1.77*/", platform::BroadcastAddress(), kServerPort);
    FakeLan::Pump();
    EXPECT_EQ(client_.host.events,
              (std::vector<std::string>{"Notice CLOSEDBX", "Notice OPENDBXX", "Notice CLOSEDBX"}));
    // A client with its own phonebook ignores them.
    client_.host.sharePhonebook = false;
    client_.host.events.clear();
    server_.sharing.Send(kind::kCloseDb);
    FakeLan::Pump();
    EXPECT_TRUE(client_.host.events.empty());
}

TEST_F(LanSharingTest, TheLanLogsWhatIsSentAndHeard) {
    // Both PCs start before the first pump, so the server's start announcement reaches no client
    // socket; the client's first SERVERXX is the answer to its HELLO.
    server_.host.debugNetwork = client_.host.debugNetwork = true;
    server_.Start();
    client_.Start();
    FakeLan::Pump();
    bus_.Send(kOtherIP, "/*HELLOXXX 192.168.1.77*/", platform::BroadcastAddress(), kClientPort);
    FakeLan::Pump();
    // The client answers every SERVERXX it hears with WAKINGUP and ROGERXXX. The stranger's HELLO
    // therefore adds a second round to both logs.
    const std::vector<std::string> serverLog = {
        "[tx] /*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat",
        "[rx] /*HELLOXXX 192.168.1.10*/",
        "[tx] /*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat",
        "[rx] /*WAKINGUP 192.168.1.10*/",
        "[rx] /*ROGERXXX 192.168.1.10*/",
        "[rx] /*HELLOXXX 192.168.1.77*/",
        "[tx] /*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat",
        "[rx] /*WAKINGUP 192.168.1.10*/",
        "[rx] /*ROGERXXX 192.168.1.10*/"};
    EXPECT_EQ(server_.host.netLog, serverLog);
    // The other client's HELLOXXX reaches this client's listening socket:
    // logged, not handled. Its own broadcasts and the blanks are not logged.
    const std::vector<std::string> clientLog = {
        "[tx] /*HELLOXXX 192.168.1.10*/",
        "[rx] /*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat",
        "[tx] /*WAKINGUP 192.168.1.10*/",
        "[tx] /*ROGERXXX 192.168.1.10*/",
        "[rx] /*HELLOXXX 192.168.1.77*/",
        "[rx] /*SERVERXX 192.168.1.1*/\\\\OFFICE\\Quorvane Verasco\\contacts.dat",
        "[tx] /*WAKINGUP 192.168.1.10*/",
        "[tx] /*ROGERXXX 192.168.1.10*/"};
    EXPECT_EQ(client_.host.netLog, clientLog);
}

TEST_F(LanSharingTest, NothingIsHandledOnceTheWindowUnloads) {
    Connect();
    // closing makes the client handle nothing, though the datagram still arrives.
    client_.host.closing = true;
    server_.sharing.Send(kind::kLineState, "1|1");
    FakeLan::Pump();
    EXPECT_TRUE(client_.host.events.empty());
}

TEST_F(LanSharingTest, AFailedSendIsNoted) {
    server_.Start();
    // Sending after Close fails, and the note names the broadcast address, the port and the whole
    // datagram.
    server_.sharing.Close();
    server_.sharing.Send(kind::kLineState, "1|1");
    ASSERT_EQ(server_.host.errorLog.size(), 1u);
    EXPECT_EQ(server_.host.errorLog[0], "fMain.SendSockData: could not send to " + platform::BroadcastAddress() +
                                            ":12310: /*LINSTATE 192.168.1.1*/1|1");
    // Before any start too.
    client_.sharing.Send(kind::kHello);
    EXPECT_EQ(client_.host.errorLog.size(), 1u);
}

TEST_F(LanSharingTest, AnEthernetPcSendsOnlyThePhonebookNoticesThroughTheUnitsSocket) {
    // An Ethernet PC opens no socket of its own but still takes its address from the start.
    Pc ethernet(bus_, kOtherIP);
    ethernet.host.isEthernet = true;
    ethernet.host.netClient = true;
    ethernet.host.debugNetwork = true;
    ethernet.Start();
    EXPECT_EQ(ethernet.sharing.LocalIP(), kOtherIP);
    EXPECT_EQ(ethernet.sharing.Socket(0), nullptr);
    // The RECEIVED is not passed to the units: only the two phonebook notices reach
    // SendThroughUnits, and nothing reaches the bus.
    ethernet.sharing.Send(kind::kReceived, "1|5551234567|X|10:32pm||In");
    ethernet.sharing.Send(kind::kCloseDb);
    ethernet.sharing.Send(kind::kOpenDb);
    EXPECT_EQ(ethernet.host.unitSends,
              (std::vector<std::string>{"/*CLOSEDBX 192.168.1.77*/", "/*OPENDBXX 192.168.1.77*/"}));
    EXPECT_TRUE(bus_.sent.empty());
    // Three sends, three net-log lines.
    EXPECT_EQ(ethernet.host.netLog.size(), 3u);
}

// Binding fails as often as the test says, then succeeds.
class PortRefusingBoxes final : public platform::MessageBoxService {
public:
    // Installs itself as the box service for its lifetime and removes itself on destruction, so
    // each test case gets a fresh one.
    PortRefusingBoxes() { platform::SetMessageBoxes(this); }
    ~PortRefusingBoxes() override { platform::SetMessageBoxes(nullptr); }
    platform::Answer Show(const platform::BoxRequest& box) override {
        shown.push_back(box);
        // Once the scripted answers run out, every further box is answered Ignore.
        const platform::Answer answer = answers.empty() ? platform::Answer::Ignore : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        // retriesFail counts down on each Retry, and the socket binds once it has reached zero.
        // With retriesFail 1, the first Retry leaves the error (1 goes to 0); the second clears
        // it, so binding takes two boxes.
        if (answer == platform::Answer::Retry && retriesFail-- <= 0 && socket) socket->bindError.clear();
        return answer;
    }
    std::vector<platform::BoxRequest> shown;
    std::vector<platform::Answer> answers;
    int retriesFail = 0;
    platform::testing::FakeDatagramSocket* socket = nullptr;
};

TEST(LanSharingPorts, APortThatCannotBeBoundGetsTheBoxAndItsAnswer) {
    // The exact text the failed bind must show, with the client's ports and address.
    const std::string box =
        "Error 10049: Address already in use\r\n\r\nThe error occured at line: 3\r\n\r\nin fMain.StartNet.\r\n"
        "\r\nPort 12310 or Port 12311 not available\r\nCheck firewall settings or contact your SysAdmin.\r\n\r\n"
        "LocalPortIn = 12311\r\nLocalPortOut = 12310\r\nNetwork IP = 192.168.1.10\r\n\r\n";
    const struct {
        const char* name;
        std::vector<platform::Answer> answers;
        int retriesFail;
        std::size_t boxes;
        bool sendOpen;
        bool hello;       // the HELLO went out
        bool helloNoted;  // the HELLO could not be sent, and that was noted
    } cases[] = {
        {"Retry until it binds", {platform::Answer::Retry, platform::Answer::Retry}, 1, 2, true, true, false},
        {"Abort ends the start", {platform::Answer::Abort}, 0, 1, false, false, false},
        {"Ignore goes on without it", {platform::Answer::Ignore}, 0, 1, false, false, true},
    };
    for (const auto& c : cases) {
        FakeLan bus;
        PortRefusingBoxes boxes;
        boxes.answers = c.answers;
        boxes.retriesFail = c.retriesFail;
        auto pc = bus.PC(kClientIP);
        int made = 0;
        FakeHost host;
        host.netClient = true;
        // Wraps the bus's factory so the second socket made, the send socket, fails to bind until
        // the box service clears its error.
        LanSharing sharing(host, [&]() -> std::unique_ptr<platform::DatagramSocket> {
            auto socket = pc();
            // The send socket's port is taken.
            if (++made == 2) {
                auto* fake = static_cast<platform::testing::FakeDatagramSocket*>(socket.get());
                fake->bindError = "Address already in use";
                boxes.socket = fake;
            }
            return socket;
        });
        platform::SetLocalIPv4AddressForTesting(kClientIP);
        sharing.StartNetwork();
        platform::SetLocalIPv4AddressForTesting(std::nullopt);
        ASSERT_EQ(boxes.shown.size(), c.boxes) << c.name;
        EXPECT_EQ(boxes.shown[0].title, "Winsock UDP Error") << c.name;
        EXPECT_EQ(boxes.shown[0].buttons, platform::Buttons::AbortRetryIgnore) << c.name;
        EXPECT_EQ(boxes.shown[0].text, box) << c.name;
        // Only the second socket fails, so the first is open in every case.
        EXPECT_TRUE(sharing.Socket(0)->IsOpen()) << c.name;
        // Abort and Ignore both leave the send socket closed. After Abort nothing is sent. After
        // Ignore the HELLO is attempted and its failure is noted.
        EXPECT_EQ(sharing.Socket(1)->IsOpen(), c.sendOpen) << c.name;
        EXPECT_EQ(bus.Of("HELLOXXX").size(), c.hello ? 1u : 0u) << c.name;
        EXPECT_EQ(host.errorLog.size(), c.helloNoted ? 1u : 0u) << c.name;
    }
}

}  // namespace
}  // namespace lan
