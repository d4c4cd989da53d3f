// The serial driver on a real serial port (a pseudo-terminal) against the
// unit simulator, on the real clock. Kept few and short.
#include "monitor/devices/CallID.h"
#include "monitor/devices/UnitModel.h"
#include "platform/Clock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/devices/DeviceTestSupport.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QSerialPort>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using devices::CallID;
namespace model = devices::model;

constexpr int kPort = 5;

// One simulated unit for a test; port kPort is mapped to its pty.
class Simulator {
public:
    Simulator(const qvtest::TempDir& dir, int unitModel, const std::string& script,
              const QStringList& extra = {}) {
        log_ = dir / "bytes.log";
        qvtest::WriteFile(dir / "script.txt", script);
        QStringList args = {"--model", QString::number(unitModel), "--script",
                            QString::fromStdString(dir / "script.txt"), "--log",
                            QString::fromStdString(log_)};
        process_.start(QString::fromStdString(qvtest::BinFolder() + "/unit-sim"), args + extra);
        process_.waitForStarted(5000);
        while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
        }
        path_ = process_.readLine().trimmed().toStdString();
        setenv(("QUORVANE_COM" + std::to_string(kPort)).c_str(), path_.c_str(), 1);
    }
    ~Simulator() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(1000);
    }
    const std::string& path() const { return path_; }

    // (ms, byte) for every byte the unit received.
    std::vector<std::pair<long long, char>> Received() const {
        std::vector<std::pair<long long, char>> bytes;
        std::istringstream in(qvtest::ReadFile(log_));
        long long ms = 0;
        std::string hex;
        while (in >> ms >> hex) bytes.emplace_back(ms, static_cast<char>(std::stoi(hex, nullptr, 16)));
        return bytes;
    }
    std::string ReceivedText() const {
        std::string text;
        for (const auto& b : Received()) text += b.second;
        return text;
    }

private:
    QProcess process_;
    std::string path_;
    std::string log_;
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

struct FullCall {
    int model;
    std::string script;
    std::string received;   // the start of the CallReceived line
    std::string completed;  // the start of the CallComplete line
};

class PtyFullCall : public ::testing::TestWithParam<FullCall> {};

TEST_P(PtyFullCall, UnitCallBecomesEvents) {
    const FullCall& c = GetParam();
    qvtest::TempDir dir;
    Simulator sim(dir, c.model, c.script, {"--toggles", "cdoAEXuT"});
    Rig rig;
    rig.driver.SetHardware(c.model);
    rig.driver.CommPort(kPort);
    ASSERT_TRUE(rig.driver.PortOpen()) << sim.path();
    rig.driver.InitBox();
    ASSERT_TRUE(PumpUntil([&] { return HasPrefix(rig.events.log, "Complete"); }))
        << devtest::Joined(rig.events.log);
    EXPECT_TRUE(HasPrefix(rig.events.log, c.received)) << devtest::Joined(rig.events.log);
    EXPECT_TRUE(HasPrefix(rig.events.log, c.completed)) << devtest::Joined(rig.events.log);
    EXPECT_TRUE(rig.boxes.shown().empty());
}

const std::string kWhozzScript =
    // The driver ignores records until its initialisation is over.
    "wait Z\nwait \\r\ndelay 200\nring 2\ncall 2 5551234567 CALLER NAME\nanswer 2\ndelay 1100\nhangup 2\n";
const std::string kCommaScript =
    "delay 300\nring 2\ncall 2 5551234567 CALLER NAME\nanswer 2\ndelay 1100\nhangup 2\n";
const std::string kOneRecordScript = "delay 300\ncall 2 5551234567 CALLER NAME\n";

INSTANTIATE_TEST_SUITE_P(
    Models, PtyFullCall,
    ::testing::Values(
        FullCall{model::kRochelle, kCommaScript, "Received 2 5551234567|CALLER NAME|",
                 "Complete 2 5551234567|CALLER NAME|"},
        FullCall{model::kYesIdentifier, kCommaScript, "Received 2 5551234567|CALLER NAME|",
                 "Complete 2 5551234567|CALLER NAME|"},
        FullCall{model::kWhozzCalling2, kWhozzScript, "Received 2 5551234567|CALLER NAME|",
                 "Complete 2 5551234567|CALLER NAME|"},
        FullCall{model::kWhozzCalling48, kWhozzScript, "Received 2 5551234567|CALLER NAME|",
                 "Complete 2 5551234567|CALLER NAME|"},
        FullCall{model::kWhozzCallingLite, kOneRecordScript, "Received 2 5551234567|CALLER NAME|",
                 "Complete 2 5551234567|CALLER NAME|"},
        FullCall{model::kTci, kOneRecordScript, "Received 2 5551234567|CALLER NAME|",
                 "Complete 2 5551234567|CALLER NAME|"},
        FullCall{model::kWhozzCalling48Memory, kWhozzScript, "Received 2 5551234567|CALLER NAME|",
                 "Complete 2 5551234567|CALLER NAME|"}),
    [](const ::testing::TestParamInfo<FullCall>& info) { return "model" + std::to_string(info.param.model); });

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

TEST(PtyCallID, DownloadEraseBlockAndBlockList) {
    qvtest::TempDir dir;
    Simulator sim(dir, model::kWhozzCalling48Memory,
                  "store 01 I E 0125 G A3 01/14 10:32 PM 5551234567 BOB\n"
                  "store 02 I E 0005 G A1 01/14 11:00 AM 5559876543\n"
                  "block 5550001111\n",
                  {"--erase-ms", "200"});
    Rig rig;
    rig.driver.SetHardware(model::kWhozzCalling48Memory);
    rig.driver.CommPort(kPort);
    ASSERT_TRUE(rig.driver.PortOpen());

    rig.driver.Download();
    ASSERT_TRUE(PumpUntil([&] { return !rig.events.callLogs.empty(); }));
    EXPECT_EQ(rig.events.callLogs[0],
              "01 I E 0125 G A3 01/14 10:32 PM 5551234567 BOB\r\n"
              "02 I E 0005 G A1 01/14 11:00 AM 5559876543\r\n");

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
    EXPECT_GE(bytes[1].first - bytes[0].first, 390);  // "@", 400 ms, "F"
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
