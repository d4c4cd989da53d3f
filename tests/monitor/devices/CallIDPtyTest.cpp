// The serial driver on a real serial port (a pseudo-terminal) against the
// unit simulator, on the real clock. Kept few and short.
#include "monitor/devices/CallID.h"
#include "monitor/devices/UnitModel.h"
#include "monitor/devices/UnitTime.h"
#include "platform/Clock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "monitor/devices/testing/DeviceTestSupport.h"
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QSerialPort>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

using devices::CallID;
namespace model = devices::model;

constexpr int kPort = 5;

// One simulated unit for a test, playing the script text; port kPort is
// mapped to its pty.
class Simulator : public devtest::SimulatedUnit {
public:
    Simulator(const qvtest::TempDir& dir, int unitModel, const std::string& script, const QStringList& extra = {})
        : SimulatedUnit(dir.path(), unitModel, Written(dir, script), kPort, extra) {}

private:
    static std::string Written(const qvtest::TempDir& dir, const std::string& script) {
        qvtest::WriteFile(dir / "script.txt", script);
        return dir / "script.txt";
    }
};

// The driver sends one character every 60 ms. The simulator stamps each byte
// when it reads it, so a late read on a busy machine shortens one gap and
// lengthens the next: the span over the whole run is what stays true.
template <typename Bytes>
void ExpectPaced(const Bytes& bytes, std::size_t first, std::size_t last) {
    ASSERT_LT(last, bytes.size());
    const auto span = bytes[last].first - bytes[first].first;
    EXPECT_GE(span, static_cast<long long>(last - first) * 60 - 40) << first << ".." << last;
}

// Handles events on the real clock until done() or the time is up.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
    const std::int64_t start = platform::clock().TickMs();
    while (!done()) {
        if (platform::clock().TickMs() - start > ms) return false;
        platform::clock().WaitPumping(10);
    }
    return true;
}

struct Rig {
    Rig() : driver(4) {
        driver.SetEvents(&events);
        driver.SetHost(&host);
    }
    platform::testing::ScriptedMessageBoxes boxes;
    devtest::RecordingEvents events;
    devtest::RecordingHost host;
    CallID driver;
};

bool HasPrefix(const std::vector<std::string>& log, const std::string& prefix) {
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// A whole call of each model, its records written by hand from the units'
// record tables (tests/data/devices/unit-calls), and every event it gives.
// "@NOW@" stands for the time a Rochelle or YES record was read.
struct FullCall {
    int model;
    std::string fixture;
    std::vector<std::string> events;
};

class PtyFullCall : public ::testing::TestWithParam<FullCall> {};

TEST_P(PtyFullCall, UnitCallBecomesEvents) {
    const FullCall& c = GetParam();
    qvtest::TempDir dir;
    devtest::SimulatedUnit sim(dir.path(), c.model, qvtest::SourceFolder() + "/tests/data/devices/unit-calls/" + c.fixture,
                               kPort, {"--toggles", "cdoAEXuT"});
    Rig rig;
    const std::string before = devices::CallTimeText(platform::clock().Now());
    rig.driver.SetHardware(c.model);
    rig.driver.CommPort(kPort);
    ASSERT_TRUE(rig.driver.PortOpen()) << sim.path();
    rig.driver.InitBox();
    ASSERT_TRUE(PumpUntil([&] { return HasPrefix(rig.events.log, "Complete"); }))
        << devtest::Joined(rig.events.log);
    const std::string after = devices::CallTimeText(platform::clock().Now());
    const std::string got = devtest::Joined(rig.events.log);
    const auto expected = [&](const std::string& now) {
        std::string text = devtest::Joined(c.events);
        for (std::size_t at; (at = text.find("@NOW@")) != std::string::npos;) text.replace(at, 5, now);
        return text;
    };
    if (got != expected(after)) { EXPECT_EQ(got, expected(before)); }
    EXPECT_TRUE(rig.boxes.shown().empty());
}

const std::vector<std::string> kCommaCall = {
    "Ring 2 1", "State 2 1", "Received 2 5551234567|CALLER NAME|@NOW@|In", "Ring 2 2", "State 2 1",
    "State 2 3", "Complete 2 5551234567|CALLER NAME|@NOW@|In|1|-1|  2|", "State 2 0"};
const std::vector<std::string> kWhozzCall = {
    "Ring 2 0", "State 2 1", "Received 2 5551234567|CALLER NAME|10:30pm|In", "State 2 3",
    "Complete 2 5551234567|CALLER NAME|10:30pm|In|1|-1|  3|", "State 2 0"};
const std::vector<std::string> kOneRecordCall = {
    "Ring 2 0", "State 2 1", "Received 2 5551234567|CALLER NAME|10:30pm|In",
    "Complete 2 5551234567|CALLER NAME|10:30pm|In|0|0|   |", "State 2 0"};

INSTANTIATE_TEST_SUITE_P(
    Models, PtyFullCall,
    ::testing::Values(FullCall{model::kRochelle, "rochelle.sim", kCommaCall},
                      FullCall{model::kYesIdentifier, "yes.sim", kCommaCall},
                      FullCall{model::kWhozzCalling2, "whozz2.sim", kWhozzCall},
                      FullCall{model::kWhozzCalling48, "whozz48.sim", kWhozzCall},
                      FullCall{model::kWhozzCallingLite, "lite.sim", kOneRecordCall},
                      FullCall{model::kTci, "tci.sim", kOneRecordCall},
                      FullCall{model::kWhozzCalling48Memory, "whozz48-memory.sim", kWhozzCall}),
    [](const ::testing::TestParamInfo<FullCall>& info) { return "model" + std::to_string(info.param.model); });

const std::string kWhozzScript =
    // The driver ignores records until its initialisation is over.
    "wait Z\nwait \\r\ndelay 200\nring 2\ncall 2 5551234567 CALLER NAME\nanswer 2\ndelay 1100\nhangup 2\n";

TEST(PtyCallID, AnsweredCallCompletesWithItsRingsAndDuration) {
    qvtest::TempDir dir;
    Simulator sim(dir, model::kWhozzCalling48, kWhozzScript);
    Rig rig;
    rig.driver.SetHardware(model::kWhozzCalling48);
    rig.driver.CommPort(kPort);
    rig.driver.InitBox();
    ASSERT_TRUE(PumpUntil([&] { return HasPrefix(rig.events.log, "Complete"); }));
    std::string complete;
    for (const std::string& line : rig.events.log)
        if (line.rfind("Complete", 0) == 0) complete = line;
    // number|name|time|type|duration|answered|rings|ivr
    EXPECT_NE(complete.find("|In|1|-1|  1|"), std::string::npos) << complete;
}

TEST(PtyCallID, WhozzInitialisationBytesAndPacing) {
    qvtest::TempDir dir;
    Simulator sim(dir, model::kWhozzCalling48, "wait Z\nwait \\r\n");
    Rig rig;
    rig.driver.SetHardware(model::kWhozzCalling48);
    rig.driver.SetExtraInit("ubK");
    rig.driver.CommPort(kPort);
    rig.driver.InitBox();
    PumpUntil([&] { return sim.ReceivedText().find('\r') != std::string::npos; }, 3000);
    const auto bytes = sim.Received();
    std::string text;
    for (const auto& b : bytes) text += b.second;
    // The simulator's unit has c, d, o, A, E, X and u already.
    ASSERT_EQ(text.size(), 14u) << text;
    EXPECT_EQ(text.substr(0, 5), "VbKTZ");
    EXPECT_EQ(text.back(), '\r');
    ExpectPaced(bytes, 1, bytes.size() - 1);
}

TEST(PtyCallID, RochelleInitialisationAndModelReply) {
    qvtest::TempDir dir;
    Simulator sim(dir, model::kRochelle, "");
    Rig rig;
    rig.driver.SetHardware(model::kRochelle);
    rig.driver.CommPort(kPort);
    rig.driver.InitBox();
    EXPECT_TRUE(PumpUntil([&] { return rig.driver.Is2802(); }, 3000));
    EXPECT_EQ(sim.ReceivedText(), "ATQ1\rATE0\rAT_F0\rAT_R0=1\rAT_C1\r");
}

// A unit that goes away under its port is looked for at the port's name.
// The test's name for it goes with it: the pseudo-terminals opened next,
// which may get the unit's old pty number (this test's or any other test's
// running beside), are never taken for the unit nor sent its set-up.
TEST(PtyCallID, AUnitGoneFromItsPortLeavesThePseudoTerminalsOpenedAfterItAlone) {
    qvtest::TempDir dir;
    auto sim = std::make_unique<Simulator>(dir, model::kRochelle, "");
    Rig rig;
    rig.driver.SetHardware(model::kRochelle);
    rig.driver.CommPort(kPort);
    rig.driver.InitBox();
    ASSERT_TRUE(PumpUntil([&] { return rig.driver.Is2802(); }, 3000));
    sim.reset();
    ASSERT_TRUE(PumpUntil([&] { return HasPrefix(rig.host.status, CallID::kUnitLost); }));
    std::vector<int> next;
    for (int i = 0; i < 32; ++i) {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) break;
        next.push_back(master);
    }
    // The driver looks at the name as it changes, and every half second.
    platform::clock().WaitPumping(1500);
    std::string written;
    for (const int master : next) {
        char buffer[256];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<std::size_t>(n));
        ::close(master);
    }
    EXPECT_EQ(written, "");
    EXPECT_FALSE(rig.driver.PortOpen());
}

TEST(PtyCallID, DownloadEraseBlockAndBlockList) {
    qvtest::TempDir dir;
    Simulator sim(dir, model::kWhozzCalling48Memory,
                  "store 001 01 01/14 22:32 I E 0125 G A3 5551234567 BOB\n"
                  "store 002 02 01/14 11:00 I E 0005 G A1 5559876543\n"
                  "block 5550001111\n",
                  {"--erase-ms", "200"});
    Rig rig;
    rig.driver.SetHardware(model::kWhozzCalling48Memory);
    rig.driver.CommPort(kPort);
    ASSERT_TRUE(rig.driver.PortOpen());

    rig.driver.Download();
    ASSERT_TRUE(PumpUntil([&] { return !rig.events.callLogs.empty(); }));
    EXPECT_EQ(rig.events.callLogs[0],
              "001 01 01/14 22:32 I E 0125 G A3 5551234567 BOB\r\n"
              "002 02 01/14 11:00 I E 0005 G A1 5559876543\r\n");

    rig.driver.ClearMem();
    ASSERT_TRUE(PumpUntil([&] { return !rig.host.status.empty() && rig.host.status.back() == "Monitoring Calls"; }));

    rig.driver.Block("3");
    rig.driver.SetGettingBlocks(true);
    rig.driver.SendUnitCommand("J");
    ASSERT_TRUE(PumpUntil([&] { return !rig.host.blockLists.empty(); }));
    EXPECT_EQ(rig.host.blockLists[0], "5550001111");

    const auto bytes = sim.Received();
    std::string text;
    for (const auto& b : bytes) text += b.second;
    EXPECT_EQ(text, "@F\r\nYY@W03\rW03\rJ");
    // "@", 400 ms, "F"; the simulator may read "@" late on a busy machine.
    EXPECT_GE(bytes[1].first - bytes[0].first, 300);
    ExpectPaced(bytes, 7, 14);
}

TEST(PtyCallID, DownloadFromASilentUnitEnds) {
    qvtest::TempDir dir;
    // The unit holds a call but answers nothing.
    Simulator sim(dir, model::kWhozzCalling48Memory,
                  "store 01 I E 0125 G A3 01/14 10:32 PM 5551234567 BOB\n", {"--silent"});
    Rig rig;
    rig.driver.SetHardware(model::kWhozzCalling48Memory);
    rig.driver.CommPort(kPort);
    ASSERT_TRUE(rig.driver.PortOpen());
    rig.driver.Download();
    ASSERT_TRUE(PumpUntil([&] { return !rig.events.callLogs.empty(); }, 3000));
    EXPECT_EQ(rig.events.callLogs[0], "");
    EXPECT_EQ(sim.ReceivedText(), "@F\r\n");
}

TEST(PtyCallID, PortInUseAndBadPort) {
    qvtest::TempDir dir;
    Simulator sim(dir, model::kWhozzCalling48, "");
    QSerialPort holder(QString::fromStdString(sim.path()));
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    Rig rig;
    rig.boxes.Queue(platform::Answer::Retry);
    rig.boxes.Queue(platform::Answer::Cancel);
    rig.driver.CommPort(kPort);
    ASSERT_EQ(rig.boxes.shown().size(), 2u);
    EXPECT_EQ(rig.boxes.shown()[0].title, "Port Error");
    EXPECT_EQ(rig.boxes.shown()[0].buttons, platform::Buttons::RetryCancel);
    EXPECT_FALSE(rig.driver.PortOpen());
    EXPECT_EQ(rig.host.status.back(), " Comm Port Not Available");
    holder.close();
    rig.boxes.Clear();
    rig.driver.startc();
    EXPECT_TRUE(rig.driver.PortOpen());

    setenv("QUORVANE_COM9", (dir / "no-such-port").c_str(), 1);
    rig.driver.CommPort(9);
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_EQ(rig.boxes.shown()[0].text,
              "Invalid Port Number\r\n\r\nGo to Settings (F2) and choose a valid serial port");
    EXPECT_FALSE(rig.driver.PortOpen());
}

}  // namespace
