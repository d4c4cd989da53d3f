// Parser and state machine speed: 100,000 mixed records over 96 lines
// through the serial receive path.
#include "monitor/devices/CallID.h"
#include "monitor/devices/UnitModel.h"
#include "platform/testing/FakeClock.h"
#include "monitor/devices/testing/DeviceTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Counts both call starts and call ends in one total. The benchmark then passes this total to
// DoNotOptimize so the parsing work is kept.
class CountingEvents : public devices::DriverEvents {
public:
    void CallReceived(const devices::CallStart&) override { ++count; }
    void CallComplete(const devices::CallEnd&) override { ++count; }
    long count = 0;
};

// A whole call per line in turn: ring, caller ID, answer, on hook, end.
std::vector<std::string> WhozzRecords(int lines, int total) {
    // Each loop pass adds one full five-record call, so the list can overshoot total by up to four
    // before the resize trims it. For 100000 it ends exactly, being a multiple of five.
    std::vector<std::string> records;
    char text[160];
    for (int i = 0; static_cast<int>(records.size()) < total; ++i) {
        const int line = i % lines + 1;
        std::snprintf(text, sizeof text, "%02d R 0000 G A0 01/15 10:30 PM", line);
        records.push_back(text);
        // The number is 555 followed by i zero-padded to seven digits, for example i=42 gives
        // 5550000042. The name carries i too, so no two calls look alike.
        std::snprintf(text, sizeof text, "%02d I S 0000 G A1 01/15 10:30 PM 555%07d CALLER NUMBER %d", line, i, i);
        records.push_back(text);
        std::snprintf(text, sizeof text, "%02d F 0000 G A0 01/15 10:30 PM", line);
        records.push_back(text);
        std::snprintf(text, sizeof text, "%02d N 0000 G A0 01/15 10:31 PM", line);
        records.push_back(text);
        std::snprintf(text, sizeof text, "%02d I E 0125 G A3 01/15 10:32 PM 555%07d", line, i);
        records.push_back(text);
    }
    records.resize(static_cast<std::size_t>(total));
    return records;
}

// The records are built before timing starts, so only the per-record copy and Proc_InStr are
// measured.
void BM_WhozzRecords(benchmark::State& state) {
    platform::testing::FakeClock clock;
    CountingEvents events;
    devices::CallID driver(96, std::make_unique<devtest::FakeSerialLink>());
    driver.SetEvents(&events);
    driver.SetHardware(devices::model::kWhozzCalling48);
    const std::vector<std::string> records = WhozzRecords(96, 100000);
    for (auto _ : state) {
        for (const std::string& r : records) {
            std::string record = r;
            driver.Proc_InStr(record);
        }
    }
    // Items are records, so the report is records per second across all iterations.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
    benchmark::DoNotOptimize(events.count);
}
BENCHMARK(BM_WhozzRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// Rochelle calls are four records each: ring, caller ID, answered (state 3), idle. 100000 is a
// multiple of four, so no call is cut off.
void BM_RochelleRecords(benchmark::State& state) {
    platform::testing::FakeClock clock;
    CountingEvents events;
    devices::CallID driver(96, std::make_unique<devtest::FakeSerialLink>());
    driver.SetEvents(&events);
    driver.SetHardware(devices::model::kRochelle);
    std::vector<std::string> records;
    for (int i = 0; records.size() < 100000; ++i) {
        const std::string line = std::to_string(i % 96 + 1);
        records.push_back("2,1," + line);
        // 1000000 + i gives a seven-digit suffix, so the number is ten digits for every i this
        // loop reaches.
        records.push_back("1,555" + std::to_string(1000000 + i) + ",CALLER NAME," + line);
        records.push_back("2,3," + line);
        records.push_back("2,0," + line);
    }
    for (auto _ : state) {
        for (const std::string& r : records) {
            std::string record = r;
            driver.Proc_InStr(record);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
BENCHMARK(BM_RochelleRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same Whozz records as bytes through the receive path, one character
// at a time as the port delivers them.
void BM_WhozzReceivePath(benchmark::State& state) {
    platform::testing::FakeClock clock;
    CountingEvents events;
    auto link = std::make_unique<devtest::FakeSerialLink>();
    devtest::FakeSerialLink* port = link.get();
    devices::CallID driver(96, std::move(link));
    driver.SetEvents(&events);
    driver.SetHardware(devices::model::kWhozzCalling48);
    std::string bytes;
    // The whole stream is framed and joined once, outside timing, with "$" and CR LF around each
    // record as in the parser tests.
    for (const std::string& r : WhozzRecords(96, 100000)) bytes += "$" + r + "\r\n";
    for (auto _ : state) port->Receive(bytes);
    // Items are fixed at the 100000 records contained in the delivered bytes.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_WhozzReceivePath)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// A hand-written main in place of the library's macro; it always returns 0, whatever the
// benchmarks did.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
