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
//                     [--other PATH [--other-name NAME]]      another build of the monitor too
#include "common/ParseDateMDY.h"
#include "monitor/core/calls/CallLogLine.h"
#include "platform/Clock.h"
#include "tests/monitor/phonebook/LargePhonebook.h"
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

fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

void WriteCallLog(const fs::path& path) {
    std::ofstream file(path, std::ios::binary);
    const platform::LocalDateTime now = platform::clock().Now();
    const CalendarDate today = DateSerial(now.year, now.month, now.day);
    static const char* const kNames[] = {"Petra Lindqvo", "Acme Tools Inc", "Unknown Name", "New York, NY"};
    for (int day = kDays - 1; day >= 0; --day) {
        for (int i = 0; i < kCallsADay; ++i) {
            const int minute = 8 * 60 + i * 10 * 60 / kCallsADay;
            char time[8], number[16];
            std::snprintf(time, sizeof time, "%02d:%02d%s", (minute / 60 + 11) % 12 + 1, minute % 60,
                          minute < 720 ? "am" : "pm");
            std::snprintf(number, sizeof number, "(212) 555-%04d", (day * kCallsADay + i) % 10000);
            calls::CallLogLine line;
            line.date = CalendarDate::FromSerial(today.Serial() - day).ToMDY();
            line.time = time;
            line.number = number;
            line.name = kNames[i % 4];
            line.line = 1 + i % 4;
            line.direction = i % 5 == 0 ? "Out" : "In";
            line.duration = "02:1" + std::to_string(i % 10);
            line.answered = i % 3 != 0;
            if (line.direction == "In") line.rings = std::to_string(1 + i % 3);
            file << line.Text() << "\r\n";
        }
    }
}

// The office's data folder, home and runtime folders in one temporary
// folder; the environment that points a program there.
class Office {
public:
    Office() {
        char name[] = "/tmp/qv-startup-bench-XXXXXX";
        root_ = ::mkdtemp(name);
        const fs::path data = root_ / "common/Quorvane Software/Quorvane Verasco";
        for (const char* folder : {"home", "data", "config", "run"}) fs::create_directories(root_ / folder);
        fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(data);
        std::ofstream(data / "Quorvane.ini", std::ios::binary)
            << "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\nActiveLines=4\r\n"
               "[Options]\r\nSpeech=0\r\n[Email]\r\nNotify=0\r\n[Network]\r\nDrolm_Attached=0\r\n";
        qvbench::WriteLargePhonebook((data / "contacts.dat").string(), kContacts);
        WriteCallLog(data / "CallLogs.txt");
    }
    ~Office() { fs::remove_all(root_); }

    std::vector<std::string> Environment(bool loaderStatistics) const {
        std::vector<std::string> env = {
            "PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=xcb", "HOME=" + (root_ / "home").string(),
            "QUORVANE_COMMON_APPDATA=" + (root_ / "common").string(), "XDG_DATA_HOME=" + (root_ / "data").string(),
            "XDG_CONFIG_HOME=" + (root_ / "config").string(), "XDG_RUNTIME_DIR=" + (root_ / "run").string(),
            // No box may wait for a click, nor map a window of its own.
            "QUORVANE_MSGBOX_LOG=" + (root_ / "boxes.log").string()};
        for (const char* kept : {"DISPLAY", "XAUTHORITY", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(kept)) env.push_back(std::string(kept) + "=" + value);
        if (loaderStatistics) {
            env.push_back("LD_DEBUG=statistics");
            env.push_back("LD_DEBUG_OUTPUT=" + LoaderLog());
        }
        return env;
    }
    std::string LoaderLog() const { return (root_ / "loader").string(); }

private:
    fs::path root_;
};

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

std::string Spread(std::vector<double> values, const char* format) {
    if (values.empty()) return "-";
    std::sort(values.begin(), values.end());
    const double median = values.size() % 2 == 1 ? values[values.size() / 2]
                                                  : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
    char text[96];
    const std::string f = std::string(format) + " (" + format + "-" + format + ")";
    std::snprintf(text, sizeof text, f.c_str(), median, values.front(), values.back());
    return text;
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

int Option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

std::string TextOption(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = Option(argc, argv, "--runs", 20);
    const int memoryRuns = Option(argc, argv, "--memory-runs", 5);
    MapWatch watch;
    if (!watch.Connected()) {
        std::fprintf(stderr, "startup_benchmark needs an X display ($DISPLAY)\n");
        return 1;
    }
    const Office office;
    std::vector<Program> programs = {{"QuorvaneDrolm", (BinFolder() / "QuorvaneDrolm").string(), 2}};
    // Another build of the monitor beside this one (an earlier commit's).
    if (const std::string other = TextOption(argc, argv, "--other"); !other.empty()) {
        const std::string name = TextOption(argc, argv, "--other-name");
        programs.push_back({name.empty() ? "other" : name, other, 2});
    }
    programs.push_back({"hello world", (BinFolder() / "startup_peer").string(), 1});
    std::vector<Figures> figures(programs.size());
    if (!RunRounds(runs, TimeMap, programs, office, watch, figures)) return 1;
    if (!RunRounds(memoryRuns, MeasureIdle, programs, office, watch, figures)) return 1;
    Report(programs, figures, runs, memoryRuns);
    return 0;
}
