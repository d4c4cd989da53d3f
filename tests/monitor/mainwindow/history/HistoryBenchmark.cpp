// The caller list's history reload from a long call log: a log of
// 1,000,000 varied lines (about five years of a busy office), reloaded for
// the last day, the last 30 days and the whole log, measured to the list's
// page drawn with its columns laid out; beside it the plain scan (the
// log read and split, no row kept) and the floor of "tail -n" fetching the
// same last day's lines from the same file. Each case reports its peak
// resident memory, the reloads also what stays resident.
//
// The call-log window opened on logs of 10,000, 100,000 and 1,000,000 such
// lines, measured to its page drawn with the log's end in view, with what
// it leaves resident; beside it "cat" of the same file and "tail -n" of as
// many last lines as the window reads at first.
//
//   history_benchmark [--benchmark_filter=...]      QV_BENCH_LINES=n for a smaller log
#include "common/ParseDateMDY.h"
#include "monitor/core/history/HistoryScan.h"
#include "monitor/mainwindow/history/CallHistorySeams.h"
#include "monitor/mainwindow/history/Log.h"
#include "monitor/mainwindow/history/LogHistory.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/fMain.h"
#include "platform/Clock.h"
#include "platform/InterfaceFont.h"
#include "platform/ProfileFile.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

const int kLines = [] {
    const char* lines = std::getenv("QV_BENCH_LINES");
    return lines != nullptr && std::atoi(lines) >= 1000 ? std::atoi(lines) : 1000000;
}();
constexpr int kCallsADay = 500;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("qv-history-bench-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

std::string Pad(std::string text, std::size_t width, bool right = false) {
    if (text.size() >= width) return text.substr(0, width);
    return right ? std::string(width - text.size(), ' ') + text : text + std::string(width - text.size(), ' ');
}

// Written line by line, never held whole: the file is the test's data,
// not part of what is measured. One file for each length asked for.
const std::string& LogPath(int lines = kLines) {
    static std::map<int, std::string> paths;
    if (const auto known = paths.find(lines); known != paths.end()) return known->second;
    return paths[lines] = [lines] {
        const std::string p = (Folder() / ("CallLogs-" + std::to_string(lines) + ".txt")).string();
        std::ofstream file(p, std::ios::binary);
        std::mt19937 random(2026);
        static const char* const kNames[] = {"Petra Lindqvo", "Acme Tools Inc", "Unknown Name", "Private",
                                             "Brandvik Holdings And Sons Ltd", "Oskar Teal", "New York, NY",
                                             "Marguerite Okonkwo-Delacroix", "Outgoing Call"};
        const platform::LocalDateTime now = platform::clock().Now();
        const CalendarDate today = DateSerial(now.year, now.month, now.day);
        // The last of them is today.
        const int days = (lines + kCallsADay - 1) / kCallsADay;
        for (int i = 0; i < lines; ++i) {
            const CalendarDate date = CalendarDate::FromSerial(today.Serial() - days + 1 + i / kCallsADay);
            const int minute = (i % kCallsADay) * 1439 / kCallsADay;
            char time[8];
            std::snprintf(time, sizeof time, "%02d:%02d%s", (minute / 60 + 11) % 12 + 1, minute % 60,
                          minute < 720 ? "am" : "pm");
            const bool out = random() % 5 == 0;
            char number[24];
            std::snprintf(number, sizeof number, "(%03u) %03u-%04u", static_cast<unsigned>(200 + random() % 800),
                          static_cast<unsigned>(200 + random() % 800),
                          static_cast<unsigned>(random() % 10000));
            const int seconds = static_cast<int>(random() % 1800);
            char duration[16];
            std::snprintf(duration, sizeof duration, "%02d:%02d", seconds / 60, seconds % 60);
            std::string line = date.ToMDY() + " " + time + Pad(number, 19, true) + " " +
                               Pad(out ? "Outgoing Call" : kNames[random() % 8], 40) + " " +
                               Pad(std::to_string(1 + random() % 8), 3) + " " + (out ? "Out" : "In ") + " " +
                               Pad(duration, 7, true) + " " + (seconds > 20 && !out ? "Yes" : "   ") + " " +
                               Pad(out ? "" : std::to_string(1 + random() % 6), 3, true) + " ";
            if (random() % 50 == 0) line += std::to_string(random() % 100000);  // DTMF digits
            file << line << "\r\n";
        }
        return p;
    }();
}

// Peak resident memory since the last reset, and the reset.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double StatusMB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::string(field).size()) / 1024.0;
    return 0;
}

int Days(const benchmark::State& state) { return state.range(0) == 0 ? kLines / kCallsADay + 2 : state.range(0); }

// The plain scan: the rows of the period read and split, taken by nobody.
void ScanHistory(benchmark::State& state) {
    struct Count final : history::HistorySink {
        void Row(const history::HistoryRowView&) override { ++rows; }
        std::size_t rows = 0;
    };
    const std::string& path = LogPath();
    const platform::LocalDateTime now = platform::clock().Now();
    const CalendarDate firstDay = DateSerial(now.year, now.month, now.day - (Days(state) - 1));
    std::size_t rows = 0;
    ResetPeak();
    for (auto _ : state) {
        Count count;
        history::ScanHistory(path, firstDay, false, count);
        rows = count.rows;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_MB"] = StatusMB("VmHWM:");
}

// What the user gets: the list reloaded from the log and its page drawn.
void ReloadIntoList(benchmark::State& state) {
    const std::string ini = (Folder() / "Quorvane.ini").string();
    platform::profile::WriteString(ini, "Call Logging", "ScrollBack", std::to_string(Days(state)));
    mainwindow::fMain window(ini);
    mainwindow::fMainTestAccess::Files(window).CallLogPath = LogPath();
    window.resize(900, 600);
    window.show();
    QApplication::processEvents();
    ResetPeak();
    for (auto _ : state) {
        historywindow::LogHistory(window);
        // The columns laid out to the new rows, as the next resize or call
        // does at the latest.
        window.ColumnResize();
        window.Controls().ListView1->viewport()->repaint();
    }
    state.counters["rows"] = window.Controls().Calls->Count();
    state.counters["peak_MB"] = StatusMB("VmHWM:");
    state.counters["rss_MB"] = StatusMB("VmRSS:");
}

// A command of the shell, once a round.
void Shell(benchmark::State& state, const std::string& command) {
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

// The floor: "tail -n" fetching as many last lines as the last day has.
void TailFloor(benchmark::State& state) {
    Shell(state, "tail -n " + std::to_string(kCallsADay) + " '" + LogPath() + "' > /dev/null");
}

// The window's log: as many lines as asked, no more than QV_BENCH_LINES.
int WindowLines(const benchmark::State& state) { return std::min<int>(static_cast<int>(state.range(0)), kLines); }

// File > Open Call Logs until the window's page is drawn with the log's
// end in view; the window closed (unchanged, no question) between rounds.
void OpenCallLogs(benchmark::State& state) {
    const std::string ini = (Folder() / "Quorvane.ini").string();
    mainwindow::fMainSeams seams;
    historywindow::InstallCallHistory(seams);
    mainwindow::fMain window(ini, std::move(seams));
    const int lines = WindowLines(state);
    mainwindow::fMainTestAccess::Files(window).CallLogPath = LogPath(lines);
    window.resize(900, 600);
    window.show();
    QApplication::processEvents();
    const double before = StatusMB("VmRSS:");
    double held = 0;
    for (auto _ : state) {
        historywindow::Log& log = historywindow::Log::Open(window);
        log.Text1->viewport()->repaint();
        state.PauseTiming();
        if (!log.Text1->textCursor().atEnd()) state.SkipWithError("the log's end is not in view");
        held = StatusMB("VmRSS:") - before;
        log.close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["log_MB"] = static_cast<double>(fs::file_size(LogPath(lines))) / (1024.0 * 1024.0);
    state.counters["rss_grown_MB"] = held;
}

// The peers: the whole file read by "cat", and "tail" of the lines the
// window reads at first (a quarter of a megabyte of them).
void CatPeer(benchmark::State& state) { Shell(state, "cat '" + LogPath(WindowLines(state)) + "' > /dev/null"); }
void TailPeer(benchmark::State& state) {
    Shell(state, "tail -n 2500 '" + LogPath(WindowLines(state)) + "' > /dev/null");
}

BENCHMARK(ScanHistory)->Arg(1)->Arg(30)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReloadIntoList)->Arg(1)->Arg(30)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TailFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenCallLogs)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CatPeer)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TailPeer)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QUORVANE_COMMON_APPDATA", Folder().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", Folder().c_str(), 1);
    QApplication app(argc, argv);
    platform::UseInterfaceFont();
    benchmark::Initialize(&argc, argv);
    LogPath();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Folder());
    return 0;
}
