// The settings reads of the monitor's start-up, from the usual small file
// and from a 20 MB one.
#include "monitor/core/settings/AppSettings.h"
#include "tests/monitor/core/settings/HugeSettingsFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

std::string WriteTemp(const std::string& bytes) {
    char name[] = "/tmp/qvbench-ini-XXXXXX";
    ::close(::mkstemp(name));
    std::ofstream(name, std::ios::binary) << bytes;
    return name;
}

// The file is touched before each run, so each start-up reads and parses
// it afresh as a new process would.
void BM_StartupSettings(benchmark::State& state) {
    const std::string path = WriteTemp(settingstest::HugeSettingsFile(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(path, std::ios::binary | std::ios::app) << ";\r\n";
        state.ResumeTiming();
        settings::AppSettings app(path, "QV benchmark");
        const settings::UnitSelection unit = app.ReadUnitSelection();
        app.LoadSettings(unit.IsEthernet);
        benchmark::DoNotOptimize(app.DrolmPort);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_StartupSettings)->Arg(1 << 10)->Arg(20 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
