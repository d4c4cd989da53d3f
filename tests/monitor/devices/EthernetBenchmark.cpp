// Datagrams per second through the Ethernet driver: 100,000 datagrams of
// three units on 96 lines (whole calls, each record sent twice as units
// repeat them, and the PC's own commands coming back), through the filters,
// the Whozz Calling parser and the line state machine, with hardware
// debugging off and on (on: every datagram appended to "LogRawData.txt" and
// every repeat to "ErrorLog.txt", as the program does). The parser and the
// state machine alone, on the same records, are the floor.
#include "monitor/devices/CallID_EL.h"
#include "monitor/devices/UnitModel.h"
#include "monitor/devices/UnitPacket.h"
#include "monitor/devices/WhozzRecord.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeDatagramSocket.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class CountingEvents : public devices::DriverEvents {
public:
    void CallReceived(const devices::CallStart&) override { ++count; }
    void CallComplete(const devices::CallEnd&) override { ++count; }
    long count = 0;
};

const char* const kNames[] = {"LINDQVO PETRA", "O'BRIEN,  MARY", "SMITH JOHN", "WIRELESS CALLER", "", "ACME CORP"};

std::string Datagram(const std::string& id, const std::string& record) {
    return "<U>" + id + "<S>" + std::string("\x00\x20\x4A", 3) + id + "$" + record + "\r\n";
}

// A whole call per line in turn, each record twice, a command echo now
// and then.
std::vector<std::string> Datagrams(int total) {
    const std::string ids[] = {std::string("\x0A\x1B\x2C", 3), std::string("\x0A\x1B\x2D", 3),
                               std::string("\x0A\x1B\x2E", 3)};
    std::vector<std::string> out;
    char text[160];
    for (int i = 0; static_cast<int>(out.size()) < total; ++i) {
        const int line = i % 96 + 1;
        const std::string& id = ids[i % 3];
        const std::string number = "555" + std::to_string(1000000 + (i * 7919) % 9000000);
        std::vector<std::string> records;
        std::snprintf(text, sizeof text, "%02d R 0000 G A0 01/15 10:30 PM", line);
        records.push_back(text);
        std::snprintf(text, sizeof text, "%02d I S 0000 G A1 01/15 10:30 PM %s %s", line, number.c_str(),
                      kNames[i % 6]);
        records.push_back(text);
        std::snprintf(text, sizeof text, "%02d F 0000 G A0 01/15 10:30 PM", line);
        records.push_back(text);
        std::snprintf(text, sizeof text, "%02d N 0000 G A0 01/15 10:31 PM", line);
        records.push_back(text);
        std::snprintf(text, sizeof text, "%02d I E 0125 G A3 01/15 10:32 PM %s", line, number.c_str());
        records.push_back(text);
        for (const std::string& r : records) {
            out.push_back(Datagram(id, r));
            out.push_back(Datagram(id, r));
        }
        if (i % 10 == 0) out.push_back("^^Id-V");
    }
    out.resize(static_cast<std::size_t>(total));
    return out;
}

// The logs of the debugging run go to a data folder of their own, removed
// when the run ends.
class TemporaryDataFolder {
public:
    TemporaryDataFolder() {
        char pattern[] = "/tmp/qv-bench-XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/Quorvane Software/Quorvane Verasco");
        ::setenv("QUORVANE_COMMON_APPDATA", root_.c_str(), 1);
    }
    ~TemporaryDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::string root_;
};

void UseTemporaryDataFolder() { static TemporaryDataFolder folder; }

void BM_EthernetDatagrams(benchmark::State& state) {
    UseTemporaryDataFolder();
    platform::testing::FakeClock clock;
    CountingEvents events;
    auto socket = std::make_unique<platform::testing::FakeDatagramSocket>();
    socket->open = true;
    devices::CallID_EL driver(96, std::move(socket));
    driver.SetEvents(&events);
    driver.SetHardware(devices::model::kWhozzCalling48);
    driver.SetDebugHardware(state.range(0) != 0);
    driver.ELSocket_DataArrival(Datagram(std::string("\x0A\x1B\x2C", 3), "CALLID"), "192.168.1.20");
    const std::vector<std::string> datagrams = Datagrams(100000);
    for (auto _ : state)
        for (const std::string& d : datagrams) driver.ELSocket_DataArrival(d, "192.168.1.20");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(datagrams.size()));
    state.SetLabel(state.range(0) ? "debug on" : "debug off");
    benchmark::DoNotOptimize(events.count);
}
BENCHMARK(BM_EthernetDatagrams)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the records alone (no header, no repeats, no filters) through
// the parser and the state machine.
void BM_EthernetRecordsOnly(benchmark::State& state) {
    platform::testing::FakeClock clock;
    CountingEvents events;
    devices::LineStateMachine lines(96, devices::LineStateMachine::Transport::Ethernet);
    lines.SetEvents(&events);
    lines.SetModel(devices::model::kWhozzCalling48);
    devices::RecordContext context(lines);
    context.serial = false;
    std::vector<std::string> records;
    for (const std::string& d : Datagrams(100000))
        if (d.rfind("^^Id", 0) != 0 && (records.empty() || records.back() != devices::RecordOf(d)))
            records.push_back(devices::RecordOf(d));
    for (auto _ : state)
        for (const std::string& r : records) devices::Proc_Whozz(context, r);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
    benchmark::DoNotOptimize(events.count);
}
BENCHMARK(BM_EthernetRecordsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
