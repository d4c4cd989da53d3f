// The call detail reports over a generated call log of a million lines
// (QV_BENCH_LINES to change the count), as the user gets them: from the
// press of Preview to the report's first page shown in the preview. With
// each report, awk selects the same lines from the same file, so the
// reports' own cost shows as the ratio to that floor. Also reported: the
// peak memory of the run, the print file's size and the rows listed.
// The daily call statistics run over the whole log against awk counting
// the same tables (calls by day of the week and direction, by hour and day).
//
// Run by hand on a release build:
//     build/tests/reports/generator/... bin/reports_detail_bench
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/options/PeriodFrame.h"
#include "reports/generator/report/fReport.h"
#include "reports/generator/run/ReportRun.h"

#include "common/DateTimeText.h"
#include "common/LIB.h"
#include "monitor/core/calls/CallLogLine.h"
#include "platform/UserStore.h"
#include "reports/printengine/PrintFileCommand.h"
#include "reports/printengine/RecordFile.h"
#include "reports/printengine/TavelPrinter.h"
#include "reports/printengine/preview/PreviewForm.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The log covers five calendar years starting at kFirstYear; the report periods further down are
// derived from these two constants.
constexpr int kFirstYear = 2021;
constexpr int kYears = 5;

// --- the generated log

struct Caller {
    std::string number;  // as the display mask writes it
    std::string name;
};

// One log per process: the folder and file it was written to, the number of lines actually
// written, and the caller planted throughout it so that the name and number reports have calls to
// find across all five years.
struct GeneratedLog {
    std::string folder;
    std::string path;
    std::int64_t lines = 0;
    Caller frequent;  // a caller who calls every few days
};

// Draws 6000 callers from the shared generator, so their numbers and names depend on the seed.
// Each number is 555 followed by seven random digits, masked as an inbound number. Index modulo 20
// decides the name: 14 of every 20 get a random first and last name (kinds 0, 3, 6, 9 and 12 also
// get " & Co"), 4 get "Unknown Name" and 2 get "Wireless Caller".
std::vector<Caller> Callers(std::mt19937& random) {
    const char* first[] = {"Petra", "Oskar", "Lena", "Tomas", "Ines", "Marek", "Sofia", "Jonas",
                           "Ada",   "Viktor", "Maren", "Emil", "Runa", "Pavel", "Nadia", "Henrik"};
    const char* last[] = {"Lindqvo", "Brenn",  "Varga",   "Okafor", "Halvorsen", "Moreau", "Kowal",
                          "Ferreira", "Sato",  "Novak",   "Lindgren", "Duarte",  "Achterberg", "Quist"};
    std::vector<Caller> callers;
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 6000; ++i) {
        std::string digits = "555";
        for (int d = 0; d < 7; ++d) digits += static_cast<char>('0' + digit(random));
        Caller c;
        c.number = LIB::MaskTel(digits, "In");
        const int kind = i % 20;
        if (kind < 14)
            c.name = std::string(first[random() % 16]) + " " + last[random() % 14] + (kind % 3 == 0 ? " & Co" : "");
        else if (kind < 18)
            c.name = "Unknown Name";
        else
            c.name = "Wireless Caller";
        callers.push_back(c);
    }
    // Index 0 is overwritten only after the loop, so the loop's draws are unchanged. Other callers
    // can still draw the name "Petra Lindqvo" at random, with different numbers.
    callers[0] = {LIB::MaskTel("5551234567", "In"), "Petra Lindqvo"};
    return callers;
}

const GeneratedLog& Log() {
    // A function-local static builds the log once, on the first call. main calls Log() before any
    // benchmark, so writing the file is never timed.
    static const GeneratedLog log = [] {
        GeneratedLog g;
        const char* count = std::getenv("QV_BENCH_LINES");
        // Without QV_BENCH_LINES the log has a million lines. A value that atoll cannot read gives
        // 0, and with it an empty log.
        g.lines = count != nullptr ? std::atoll(count) : 1000000;
        g.folder = qvtest::ProcessRoot() + "/bench-data";
        std::filesystem::create_directories(g.folder);
        g.path = g.folder + "/CallLogs.txt";
        // A fixed seed writes the same log on every run, so timings and counts compare between
        // runs.
        std::mt19937 random(27);
        const std::vector<Caller> callers = Callers(random);
        g.frequent = callers[0];
        std::ofstream out(g.path, std::ios::binary);
        const CalendarDate start{kFirstYear, 1, 1};
        // The serials count days, so this is the length of the five years: 1826 days with the one
        // leap year among them.
        const int days = DateSerial(kFirstYear + kYears, 1, 1).Serial() - start.Serial();
        // Talk times are exponential with rate 1/180, which is a mean of 180 seconds.
        std::exponential_distribution<double> talk(1.0 / 180);
        // Index 0 is excluded here, so the frequent caller comes only from the 1-in-250 pick
        // below.
        std::uniform_int_distribution<int> caller(1, static_cast<int>(callers.size()) - 1);
        std::int64_t written = 0;
        for (int day = 0; day < days && written < g.lines; ++day) {
            const CalendarDate date = CalendarDate::FromSerial(start.Serial() + day);
            // Spreads the lines evenly over the days, and the difference of floors telescopes so
            // the days sum to exactly g.lines. With a million lines over 1826 days, day 0 gets 547
            // and day 1 gets 1095 - 547 = 548.
            const std::int64_t today = (g.lines * (day + 1)) / days - (g.lines * day) / days;
            std::vector<int> minutes;
            // Call minutes fall between 7:00 (420) and 20:59 (420 + 839). Sorting them keeps the
            // whole file in date and time order, which AwkPeriod assumes when it exits at the
            // first later date.
            for (std::int64_t i = 0; i < today; ++i) minutes.push_back(7 * 60 + static_cast<int>(random() % (14 * 60)));
            std::sort(minutes.begin(), minutes.end());
            // Stops mid-day as soon as g.lines lines are written.
            for (std::size_t i = 0; i < minutes.size() && written < g.lines; ++i, ++written) {
                const Caller& who = (random() % 250 == 0) ? callers[0] : callers[caller(random)];
                calls::CallLogLine line;
                line.date = date.ToMDY();
                line.time = LIB::CallTimeText(minutes[i] / 60, minutes[i] % 60);
                const bool outgoing = random() % 5 == 0;
                line.direction = outgoing ? "Out" : "In";
                // About one call in 50 shows "Private" instead of the number, the frequent
                // caller's calls included, so neither the number report nor its awk test finds
                // those.
                line.number = random() % 50 == 0 ? "Private" : who.number;
                // Outgoing lines carry "Outgoing Call" instead of a name, so the name report finds
                // the frequent caller only on inbound calls.
                line.name = outgoing ? "Outgoing Call" : who.name;
                line.line = 1 + static_cast<int>(random() % 8);
                // Only inbound calls can be answered, about 7 in 10 of them.
                line.answered = !outgoing && random() % 10 < 7;
                // Answered and outgoing calls get an exponential talk time. Unanswered inbound
                // calls last 0 to 29 seconds.
                const std::int32_t seconds = line.answered || outgoing
                                                 ? static_cast<std::int32_t>(talk(random))
                                                 : static_cast<std::int32_t>(random() % 30);
                line.duration = LIB::FormatDuration(seconds, true);
                // Outgoing lines leave the ring count empty.
                line.rings = outgoing ? "" : std::to_string(1 + random() % 8);
                // About one line in 33 gets up to three DTMF digits followed by #.
                if (random() % 33 == 0) line.digits = std::to_string(random() % 1000) + "#";
                out << line.Text() << "\r\n";
            }
        }
        // The count actually written, which the log_lines counter reports.
        g.lines = written;
        return g;
    }();
    return log;
}

// --- measuring

long KibibytesOf(const char* field) {
    // Each line of /proc/self/status is a key such as "VmHWM:" followed by a value in kB. Any
    // other key skips the rest of its line. Returns 0 when the field is absent or the file cannot
    // be read.
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
        // Skips at most 4096 characters, stopping after the line break.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// The peak memory counts from here on.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The wall time of one awk run, process start included, and the count awk printed on stderr.
struct AwkRun {
    double seconds = 0;
    long selected = 0;
};

// awk selects the report's lines from the log, writing them out (to
// /dev/null) as the report lists them, and tells how many it selected.
AwkRun Awk(const std::string& program) {
    // The selected lines go to the null device, so only the count on stderr is kept.
    QProcess awk;
    awk.setStandardOutputFile(QProcess::nullDevice());
    const auto start = SteadyClock::now();
    awk.start("awk", {QString::fromStdString(program), QString::fromStdString(Log().path)});
    // -1 waits without a time limit.
    awk.waitForFinished(-1);
    AwkRun run;
    run.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    // The programs print only their count to stderr. Empty or non-numeric output gives 0.
    run.selected = awk.readAllStandardError().trimmed().toLong();
    return run;
}

// The awk text that keeps the period's lines: the log is in time order, so
// the first line after the period ends the walk.
std::string AwkPeriod(const CalendarDate& from, const CalendarDate& to, const std::string& test) {
    // Dates are MM/DD/YYYY in columns 1-10. Joining year, month and day gives a fixed-width
    // YYYYMMDD string that compares as text: 03/01/2024 becomes 20240301.
    char period[160];
    std::snprintf(period, sizeof period,
                  "{ d = substr($0,7,4) substr($0,1,2) substr($0,4,2); if (d > \"%04d%02d%02d\") exit; "
                  "if (d < \"%04d%02d%02d\") next }",
                  to.year, to.month, to.day, from.year, from.month, from.day);
    // The test is an awk pattern, empty when every line of the period counts. n + 0 prints 0
    // rather than an empty string when nothing matched.
    return std::string(period) + " " + test + " { print; n++ } END { print n + 0 > \"/dev/stderr\" }";
}

// The number of listed calls the report's footer gives: the count after
// "Total Calls", or the first number of "n of m  (p%)".
long ListedRows(const std::string& printFile) {
    // The print file is fixed-length records. This reads at most the last six, never record 0, and
    // keeps the TEXTOUT texts among them.
    std::ifstream file(printFile, std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamoff records = file.tellg() / static_cast<std::streamoff>(printfile::kRecordLength);
    std::vector<std::string> texts;
    for (std::streamoff n = std::max<std::streamoff>(1, records - 6); n < records; ++n) {
        printfile::RecordBytes bytes{};
        file.seekg(n * static_cast<std::streamoff>(printfile::kRecordLength));
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const PrintFileCommand record = PrintFileCommand::Decode(bytes);
        if (record.Cmd == "TEXTOUT") texts.push_back(record.Text);
    }
    // -1 when none of those records is a text.
    if (texts.empty()) return -1;
    // atol reads only the leading number, so "120 of 500  (24%)" gives 120.
    if (texts.back().find(" of ") != std::string::npos) return std::atol(texts.back().c_str());
    // Otherwise the count is the text before the last; with a single text there is none, so -1.
    return texts.size() >= 2 ? std::atol(texts[texts.size() - 2].c_str()) : -1;
}

// The daily statistics' count of all calls: the last cell of its "Totals"
// row.
long CallsTotal(const std::string& printFile) {
    // Reads the whole file and decodes every full record after record 0. A trailing partial record
    // is ignored.
    std::ifstream file(printFile, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> texts;
    for (std::size_t at = printfile::kRecordLength; at + printfile::kRecordLength <= bytes.size();
         at += printfile::kRecordLength) {
        printfile::RecordBytes r{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), r.size(), r.begin());
        const PrintFileCommand record = PrintFileCommand::Decode(r);
        if (record.Cmd == "TEXTOUT") texts.push_back(record.Text);
    }
    // Takes the first "Totals" text. Its row's last cell is the third text after it, so fewer than
    // four texts from "Totals" on gives -1.
    const auto totals = std::find(texts.begin(), texts.end(), std::string("Totals"));
    if (texts.end() - totals < 4) return -1;
    return std::atol(totals[3].c_str());
}

// Drives one report window as a user would. The constructor points the user store at the generated
// log, and Run presses Preview and records what the preview and the print file show. The counters
// keep the values of the last Run.
class ReportBench {
public:
    ReportBench() {
        // Clears the Reports section first, so no setting from an earlier run survives, before the
        // folder and log path are written and the window is loaded.
        platform::userstore::DeleteSection(kOwnEdition, "Reports");
        platform::userstore::Write(kOwnEdition, "Reports", "Path", Log().folder);
        platform::userstore::Write(kOwnEdition, "Reports", "Logs", Log().path);
        window.Form_Load("h=Quorvane");
    }

    // Presses Preview; seconds until the first page shows, and whether one did.
    double Run() {
        bool shown = false;
        SteadyClock::time_point firstPage;
        // The click runs until the preview closes. A zero-interval timer, firing in the event loop
        // that runs meanwhile, waits for the first drawn page and then closes the preview.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* preview = qobject_cast<PreviewForm*>(QApplication::activeModalWidget());
            // shown stops later timeouts from measuring again before the click returns.
            if (preview == nullptr || shown || preview->pageDrawn() != 1) return;
            shown = true;
            firstPage = SteadyClock::now();
            // Peak resident memory since ResetPeakMemory, read while the preview is still open.
            peakKiB = KibibytesOf("VmHWM:");
            pages = preview->pageCount();
            // The statistics reports destroy their document when the
            // preview closes.
            RecordFile::FlushAll();
            // Size and totals are read here, while the document and its print file still exist.
            printFileBytes = static_cast<double>(std::filesystem::file_size(window.PO->PrintFile()));
            totalCalls = CallsTotal(window.PO->PrintFile());
            // Rejecting the preview lets cmdPrintQuery_Click return.
            preview->reject();
        });
        watch.start();
        // The peak is reset just before the press, so log generation and earlier runs do not
        // count.
        ResetPeakMemory();
        const auto start = SteadyClock::now();
        window.Run->cmdPrintQuery_Click();
        watch.stop();
        // When the print file outlives the preview, its size is read again and its footer gives
        // the listed rows. Otherwise the values taken in the timer stay.
        if (window.PO && std::filesystem::exists(window.PO->PrintFile())) {
            printFileBytes = static_cast<double>(std::filesystem::file_size(window.PO->PrintFile()));
            rows = ListedRows(window.PO->PrintFile());
        }
        // -1 tells the caller that no preview was shown; firstPage is read only when one was.
        return shown ? std::chrono::duration<double>(firstPage - start).count() : -1;
    }

    fReport window;
    // rows stays 0 and totalCalls -1 when the print-file read that sets them never happens.
    long rows = 0;
    long totalCalls = -1;
    long peakKiB = 0;
    int pages = 0;
    double printFileBytes = 0;
};

// The counters beside the time: what the report and awk found (rows or
// calls), the log, the pages, the peak memory, the print file and awk's
// time with the ratio to it.
void Report(benchmark::State& state, const ReportBench& bench, const AwkRun& awk, double total,
            const std::string& found, long count) {
    // The mean over the iterations is set against one awk run: a mean of 0.9 s against awk's 0.3 s
    // gives a ratio of 3.
    const double mean = total / static_cast<double>(state.iterations());
    state.counters[found] = static_cast<double>(count);
    state.counters["log_lines"] = static_cast<double>(Log().lines);
    state.counters["pages"] = bench.pages;
    // VmHWM is in KiB, so 524288 gives 512 MiB.
    state.counters["peak_MiB"] = bench.peakKiB / 1024.0;
    state.counters["printfile_MiB"] = bench.printFileBytes / (1024.0 * 1024.0);
    state.counters["awk_ms"] = awk.seconds * 1000;
    state.counters["awk_" + found] = static_cast<double>(awk.selected);
    state.counters["ratio"] = mean / awk.seconds;
}

// Tabs are numbered from 1 and set as index tab - 1. The period and the choices are set once,
// before all iterations, and each iteration presses Preview again.
void Measure(benchmark::State& state, int tab, const CalendarDate& from, const CalendarDate& to,
             const std::function<void(OptionsPanel&)>& choose, const std::string& awkTest) {
    ReportBench bench;
    bench.window.TabStrip->setCurrentIndex(tab - 1);
    bench.window.lFromDate->setText(QString::fromStdString(from.ToMDY()));
    bench.window.lToDate->setText(QString::fromStdString(to.ToMDY()));
    choose(*bench.window.Options);
    double total = 0;
    // With manual time, only the seconds from the press to the first page count.
    for (auto _ : state) {
        const double seconds = bench.Run();
        if (seconds < 0) {
            // Stops at the first iteration that shows no preview, and then awk never runs.
            state.SkipWithError("no preview was shown");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    // awk runs once, after the iterations, and its count must equal the rows of the last run. A
    // mismatch marks the benchmark as failed, but the counters are still reported.
    const AwkRun awk = Awk(AwkPeriod(from, to, awkTest));
    if (awk.selected != bench.rows) state.SkipWithError("the report and awk selected different lines");
    Report(state, bench, awk, total, "rows", bench.rows);
}

// The log's last November; the constants after it span the whole five years.
const CalendarDate kMonthFrom{kFirstYear + kYears - 1, 11, 1};
const CalendarDate kMonthTo{kFirstYear + kYears - 1, 11, 30};
const CalendarDate kAllFrom{kFirstYear, 1, 1};
const CalendarDate kAllTo{kFirstYear + kYears - 1, 12, 31};

void BM_LoggedCalls_OneMonth(benchmark::State& state) {
    // Tab 7 with Option3 lists every call of the period, so the awk test is empty.
    Measure(state, 7, kMonthFrom, kMonthTo, [](OptionsPanel& p) { p.Option3->click(); }, "");
}

void BM_AbandonedCalls_OneMonth(benchmark::State& state) {
    // Inbound, unanswered, with at most three rings. awk checks the direction in columns 84-86,
    // the answered mark in 96-98 and the ring count in 100-102 with its blanks removed; an empty
    // ring cell is not counted.
    Measure(state, 4, kMonthFrom, kMonthTo,
            [](OptionsPanel& p) {
                p.oInOut[0]->click();
                p.chkUnanswered->setChecked(true);
                p.chkRingCount->setChecked(true);
                p.txtRings->setText("3");
            },
            "{ r = substr($0,100,3); gsub(/ /, \"\", r) } "
            "substr($0,84,3) == \"In \" && substr($0,96,3) != \"Yes\" && r != \"\" && r + 0 <= 3");
}

void BM_ByName_AllEntries(benchmark::State& state) {
    // An exact name typed in lower case. awk lowercases the 40 name columns from column 39 and
    // drops trailing blanks, so "Petra Lindqvo & Co" is not counted, while random callers with
    // exactly that name are.
    Measure(state, 5, kAllFrom, kAllTo,
            [](OptionsPanel& p) {
                p.Option3->click();
                p.tNameNumber->setText("petra lindqvo");
            },
            "{ s = tolower(substr($0,39,40)); sub(/ +$/, \"\", s) } s == \"petra lindqvo\"");
}

void BM_ByNumber_AllEntries(benchmark::State& state) {
    // The number is typed with dashes. awk strips dashes, brackets and blanks from columns 20-37
    // and compares the digits that remain.
    Measure(state, 6, kAllFrom, kAllTo,
            [](OptionsPanel& p) {
                p.Option3->click();
                p.tNameNumber->setText("555-123-4567");
            },
            "{ s = substr($0,20,18); gsub(/[-() ]/, \"\", s) } s == \"5551234567\"");
}

// awk counts what the report counts: calls by day of the week and
// direction, and by hour and day of the week.
void BM_DailyStatistics_AllEntries(benchmark::State& state) {
    // The statistics tab is set directly as index 0, not through Measure's tab - 1, and the chart
    // is switched on.
    ReportBench bench;
    bench.window.TabStrip->setCurrentIndex(0);
    bench.window.lFromDate->setText(QString::fromStdString(kAllFrom.ToMDY()));
    bench.window.lToDate->setText(QString::fromStdString(kAllTo.ToMDY()));
    bench.window.Options->Option3->click();
    bench.window.Options->chkChart->setChecked(true);
    double total = 0;
    for (auto _ : state) {
        const double seconds = bench.Run();
        if (seconds < 0) {
            state.SkipWithError("no preview was shown");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    // The buffer holds the program with the dates filled in; %% writes the single % of awk's
    // modulo.
    char program[1200];
    // After AwkPeriod's period test, each line is counted by weekday wd, 0 to 6, computed from the
    // year, the month's entry in s and the day, with January and February counted in the year
    // before. It is also counted by hour h: 12:30am gives 0, 12:30pm gives 12 and 09:05pm gives
    // 21. The tables go to the null device, and only n reaches stderr.
    std::snprintf(program, sizeof program,
                  "BEGIN { split(\"0 3 2 5 0 3 5 1 4 6 2 4\", s, \" \") } "
                  "{ d = substr($0,7,4) substr($0,1,2) substr($0,4,2); if (d > \"%04d%02d%02d\") exit; "
                  "if (d < \"%04d%02d%02d\") next; "
                  "m = substr($0,1,2) + 0; y = substr($0,7,4) + 0; if (m < 3) y--; "
                  "wd = (y + int(y/4) - int(y/100) + int(y/400) + s[m] + substr($0,4,2)) %% 7; "
                  "h = substr($0,12,2) %% 12 + (substr($0,17,2) == \"pm\" ? 12 : 0); dir = substr($0,84,3); "
                  "all[wd]++; if (dir == \"In \") inb[wd]++; else if (dir == \"Out\") outb[wd]++; "
                  "hours[h, wd]++; hall[h]++; n++ } "
                  "END { for (w = 0; w < 7; w++) print w, inb[w], outb[w], all[w]; "
                  "for (h = 0; h < 24; h++) { line = h; for (w = 0; w < 7; w++) line = line \" \" hours[h, w]; "
                  "print line, hall[h] } print n + 0 > \"/dev/stderr\" }",
                  kAllTo.year, kAllTo.month, kAllTo.day, kAllFrom.year, kAllFrom.month, kAllFrom.day);
    const AwkRun awk = Awk(program);
    // awk's line count must equal the last cell of the report's Totals row.
    if (awk.selected != bench.totalCalls) state.SkipWithError("the report and awk counted different calls");
    Report(state, bench, awk, total, "calls", bench.totalCalls);
}

// Three iterations each, timed by SetIterationTime and reported in milliseconds.
BENCHMARK(BM_LoggedCalls_OneMonth)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbandonedCalls_OneMonth)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByName_AllEntries)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByNumber_AllEntries)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailyStatistics_AllEntries)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qvtest::PrepareProcessEnvironment();
    // The last argument 0 keeps a QT_QPA_PLATFORM that is already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The application object must exist before any window is built.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Generates the log before the benchmarks, so no benchmark's setup includes it.
    Log();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qvtest::CleanUpProcessEnvironment();
    return 0;
}
