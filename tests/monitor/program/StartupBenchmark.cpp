// The monitor's start-up and idle memory beside a Qt hello world built
// with the same flags (startup_peer), in the same run, on the X display of
// $DISPLAY, the programs started in turn (which goes first rotates):
//
// - first window mapped: from the exec to the X server mapping the first
//   window (the monitor's splash, the hello world's label);
// - idle: once the monitor's main window is up (after the splash) and
//   the program has used no processor time for a second: its PSS, its RSS
//   and the shared objects it has mapped; and what the dynamic loader
//   spent on the start, relocation apart.
//
// The monitor runs on an office's data: a 4/8-line unit's settings, a
// phonebook of 2,000 contacts and two months of calls in the call log,
// e-mail, speech and pages off. Each figure is the median of the runs with
// the lowest and highest in brackets; each ratio to the hello world is
// taken round by round.
//
//   startup_benchmark [--runs N] [--memory-runs M]            (defaults 20 and 5)
//                     [--other PATH [--other-name NAME]]...   other builds of the monitor too
//                     [--breakdown]                           where each one's memory goes
#include "tests/monitor/program/BenchmarkOffice.h"
#include "tests/monitor/program/StartupProbe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qvbench;

constexpr int kContacts = 2000;
constexpr int kDays = 60;
constexpr int kCallsADay = 40;

struct Program {
    std::string name;
    std::string path;
    int windowsAtIdle = 1;  // the monitor's splash, then its main window
};


// The office's settings: a 4/8-line unit, e-mail, speech and pages off.
constexpr const char* kSettings =
    "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\nActiveLines=4\r\n"
    "[Options]\r\nSpeech=0\r\n[Email]\r\nNotify=0\r\n[Network]\r\nDrolm_Attached=0\r\n";

using Office = BenchmarkOffice;

struct Figures {
    std::vector<double> mapMs, pssMB, rssMB, objects, loaderMcycles, relocationMcycles, symbolRelocations;
};

// One start to the first window mapped; the program is then killed.
bool TimeMap(const Program& program, const Office& office, MapWatch& watch, Figures& figures) {
    watch.Clear();
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(program.path, office.Environment(false));
    if (pid < 0) return false;
    const std::optional<Clock::time_point> mapped = watch.WaitForMaps(1, 30000);
    Kill(pid);
    if (!mapped) return false;
    figures.mapMs.push_back(std::chrono::duration<double, std::milli>(*mapped - start).count());
    return true;
}

// One start to idle with every window up; the program is then asked to end.
bool MeasureIdle(const Program& program, const Office& office, MapWatch& watch, Figures& figures) {
    watch.Clear();
    const pid_t pid = Spawn(program.path, office.Environment(true));
    if (pid < 0) return false;
    const bool idle = watch.WaitForMaps(program.windowsAtIdle, 60000) && WaitIdle(pid, 1000, 30000);
    const Memory memory = ReadMemory(pid);
    Stop(pid);
    const LoaderStatistics loader = ReadLoaderStatistics(office.LoaderLog(), pid);
    if (!idle) return false;
    figures.pssMB.push_back(memory.pssMB);
    figures.rssMB.push_back(memory.rssMB);
    figures.objects.push_back(memory.sharedObjects);
    figures.loaderMcycles.push_back(loader.startupMcycles);
    figures.relocationMcycles.push_back(loader.relocationMcycles);
    figures.symbolRelocations.push_back(static_cast<double>(loader.symbolRelocations));
    return true;
}

// One more start to idle, whose memory is shown by kind of mapping: the
// kinds that hold most, then the rest together.
bool ShowBreakdown(const Program& program, const Office& office, MapWatch& watch) {
    watch.Clear();
    const pid_t pid = Spawn(program.path, office.Environment(false));
    if (pid < 0) return false;
    const bool idle = watch.WaitForMaps(program.windowsAtIdle, 60000) && WaitIdle(pid, 1000, 30000);
    const std::vector<MappingShare> shares = ReadMappings(pid);
    Stop(pid);
    if (!idle) return false;
    constexpr std::size_t kShown = 24;
    std::printf("\n%s at idle, by mapping      RSS MB   PSS MB  private MB\n", program.name.c_str());
    std::vector<MappingShare> rows(shares.begin(), shares.begin() + std::min(kShown, shares.size()));
    MappingShare rest{"the rest"}, total{"total"};
    for (std::size_t i = 0; i < shares.size(); ++i)
        for (MappingShare* sum : {i < kShown ? nullptr : &rest, &total})
            if (sum != nullptr) {
                sum->rssMB += shares[i].rssMB;
                sum->pssMB += shares[i].pssMB;
                sum->privateMB += shares[i].privateMB;
            }
    rows.push_back(rest);
    rows.push_back(total);
    for (const MappingShare& row : rows)
        std::printf("  %-32s %7.2f  %7.2f  %7.2f\n", row.kind.c_str(), row.rssMB, row.pssMB, row.privateMB);
    return true;
}

using Measure = std::function<bool(const Program&, const Office&, MapWatch&, Figures&)>;

// Runs each program runs times, in turn; which goes first rotates.
bool RunRounds(int runs, const Measure& measure, const std::vector<Program>& programs, const Office& office,
               MapWatch& watch, std::vector<Figures>& figures) {
    const std::size_t n = programs.size();
    for (int run = 0; run < runs; ++run) {
        for (std::size_t turn = 0; turn < n; ++turn) {
            const std::size_t which = (static_cast<std::size_t>(run) + turn) % n;
            if (!measure(programs[which], office, watch, figures[which])) {
                std::fprintf(stderr, "%s did not come up\n", programs[which].name.c_str());
                return false;
            }
        }
    }
    return true;
}


// Run by run: each of a program's figures over the peer's of the same round.
std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) ratios.push_back(a[i] / b[i]);
    return ratios;
}

// The peer is the last program; every other one gets its ratio to it.
void Row(const char* label, const std::vector<Figures>& f, std::vector<double> Figures::*metric, const char* format) {
    std::printf("%-34s", label);
    for (const Figures& figures : f) std::printf(" %-22s", Spread(figures.*metric, format).c_str());
    for (std::size_t i = 0; i + 1 < f.size(); ++i)
        std::printf(" %-18s", Spread(Ratios(f[i].*metric, f.back().*metric), "%.2f").c_str());
    std::printf("\n");
}

void Report(const std::vector<Program>& programs, const std::vector<Figures>& f, int runs, int memoryRuns) {
    std::printf("%d starts and %d idle runs of each, medians (lowest-highest)\n%-34s", runs, memoryRuns, "");
    for (const Program& program : programs) std::printf(" %-22s", program.name.c_str());
    for (std::size_t i = 0; i + 1 < programs.size(); ++i)
        std::printf(" %-18s", (programs[i].name + " ratio").c_str());
    std::printf("\n");
    Row("first window mapped (ms)", f, &Figures::mapMs, "%.0f");
    Row("idle PSS (MB)", f, &Figures::pssMB, "%.1f");
    Row("idle RSS (MB)", f, &Figures::rssMB, "%.1f");
    Row("shared objects mapped at idle", f, &Figures::objects, "%.0f");
    Row("dynamic loader at start (Mcycles)", f, &Figures::loaderMcycles, "%.1f");
    Row("  of it relocation (Mcycles)", f, &Figures::relocationMcycles, "%.1f");
    Row("  symbol relocations", f, &Figures::symbolRelocations, "%.0f");
}


// Each --other PATH, with the --other-name NAME that follows it.
std::vector<Program> OtherBuilds(int argc, char** argv) {
    std::vector<Program> others;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--other") == 0) others.push_back({"other", argv[i + 1], 2});
        if (std::strcmp(argv[i], "--other-name") == 0 && !others.empty()) others.back().name = argv[i + 1];
    }
    return others;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = IntOption(argc, argv, "--runs", 20);
    const int memoryRuns = IntOption(argc, argv, "--memory-runs", 5);
    MapWatch watch;
    if (!watch.Connected()) {
        std::fprintf(stderr, "startup_benchmark needs an X display ($DISPLAY)\n");
        return 1;
    }
    const Office office(kSettings);
    office.WritePhonebook(kContacts);
    office.WriteCallLog(kDays, kCallsADay);
    std::vector<Program> programs = {{"QuorvaneDrolm", BinFolder() + "/QuorvaneDrolm", 2}};
    // Other builds of the monitor beside this one (earlier commits').
    for (const Program& other : OtherBuilds(argc, argv)) programs.push_back(other);
    programs.push_back({"hello world", BinFolder() + "/startup_peer", 1});
    std::vector<Figures> figures(programs.size());
    if (!RunRounds(runs, TimeMap, programs, office, watch, figures)) return 1;
    if (!RunRounds(memoryRuns, MeasureIdle, programs, office, watch, figures)) return 1;
    Report(programs, figures, runs, memoryRuns);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--breakdown") == 0)
            for (const Program& program : programs)
                if (!ShowBreakdown(program, office, watch)) return 1;
    return 0;
}
