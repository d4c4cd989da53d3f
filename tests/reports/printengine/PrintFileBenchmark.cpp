// Recording speed of the print file, measured in real time.
// - BM_RecordTextOutputs: 10,000 text outputs, as a long call listing
//   makes them.
// - BM_RecordMillionTextOuts: one million TEXTOUT records of a call
//   listing (five varied columns a line, automatic page breaks with
//   headings and column heads), from BeginDoc to EndDoc: what a user waits
//   for before the preview opens.
// - BM_FloorOneWrite: the bytes of that very print file written with one
//   write, the floor of any writer; BM_PeerOneWritePerRecord: the same bytes
//   with one write per 422-byte record, the way the file was written before.
// - BM_FloorMeasureEachTextOnce: every distinct text of the listing's rows
//   (most numbers are new) measured once in the body font, the floor of any
//   engine that advances by the width of what it records.
// - BM_FloorPieceWrites: as many bytes in writes of the engine's piece size
//   from one buffer that stays in the cache, the kernel's share of the
//   engine's way of writing (one huge write of bytes that are not in the
//   cache costs the kernel more than that).
// All of them write into the folder the program keeps its print files in, and
// none of them counts deleting the file afterwards (nobody waits for it).
// The first run of one can cost more than the next ones (the process's
// first write of the whole file at once costs the kernel many times what
// the next one does), so each runs once before the clock starts and shows
// that run as first_ms. user_ms and sys_ms split the CPU time of the
// timed part: the engine's own work, and the kernel's copying of the bytes
// into the page cache, which the floor pays as well.
#include "platform/AnsiText.h"
#include "platform/Folders.h"
#include "reports/printengine/RecordBytes.h"
#include "reports/printengine/RecordFile.h"
#include "reports/printengine/TavelPrinter.h"
#include "reports/printengine/TextMetrics.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kMillion = 1000000;

// CPU time of the timed parts, split into user and kernel time, as an
// average per iteration.
class CpuSplit {
public:
    void Start() { started_ = Now(); }
    void Stop() {
        const Times now = Now();
        user_ += now.user - started_.user;
        sys_ += now.sys - started_.sys;
    }
    void Report(benchmark::State& state) const {
        state.counters["user_ms"] = benchmark::Counter(user_ * 1e3, benchmark::Counter::kAvgIterations);
        state.counters["sys_ms"] = benchmark::Counter(sys_ * 1e3, benchmark::Counter::kAvgIterations);
    }

private:
    struct Times {
        double user = 0, sys = 0;
    };
    static double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }
    static Times Now() {
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        return {Seconds(usage.ru_utime), Seconds(usage.ru_stime)};
    }
    Times started_;
    double user_ = 0, sys_ = 0;
};

const char* const kNames[] = {"SMITH JOHN", "O'NEIL MARY", "Unknown Name", "ACME PLUMBING SUPPLY",
                              "CITY OF SPRINGFIELD", "DR. ALVAREZ", "WIRELESS CALLER"};

// Five columns of one listing line, varied from row to row: line, name,
// number (a new one on most rows), time and duration; out(x, text) takes
// each.
template <typename Out>
void ListingLine(int row, Out out) {
    const auto mixed = static_cast<std::uint32_t>(row) * 2654435761u;
    out(0.5, std::to_string(1 + row % 8));
    out(1.0, kNames[row % 7]);
    out(4.25, "(" + std::to_string(200 + mixed % 800) + ") " + std::to_string(200 + (mixed >> 10) % 800) + "-" +
                  std::to_string(1000 + (mixed >> 20) % 9000));
    out(5.7, std::to_string(1 + row % 12) + ":" + std::to_string(10 + row % 50) + (row % 2 ? "am" : "pm"));
    out(6.7, std::to_string(row % 60) + ":" + std::to_string(10 + row % 50));
}

constexpr int kColumns = 5;

void RecordListing(TavelPrinter& engine, int texts) {
    engine.BeginDoc();
    engine.SetScaleMode(5);
    engine.SetTitle("LINE DETAILS REPORT");
    engine.SetSubTitle("Report Period: Jan 01, 2024 to Dec 31, 2024");
    engine.BottomMargin = 0.5;
    engine.SetAutoHeadingsFontName("Arial");
    engine.SetAutoHeadingsFontSize(10);
    engine.SetAutoHeadingsFontAttr(1);
    engine.SetAutoHeadings(true);
    engine.SetAutoNewPage(true);
    engine.OnNewPage = [&engine](std::int16_t) {
        engine.LineOut(0.5, 1.1, 8, 1.1);
        engine.Y = 1.4;
        engine.SetFont("Arial", 9, 1);
        engine.TextOut(0.5, "Line");
        engine.TextOut(1.0, "Name");
        engine.TextOut(4.25, "Number");
        engine.SetFont("Times New Roman", 9, 0);
        engine.NewLine();
    };
    engine.SetFont("Times New Roman", 9, 0);
    for (int row = 0; row * kColumns < texts; ++row) {
        ListingLine(row, [&engine](double x, const std::string& text) { engine.TextOut(x, text); });
        engine.NewLine();
    }
    engine.EndDoc();
}

void BM_RecordTextOutputs(benchmark::State& state) {
    constexpr int kTexts = 10000;
    for (auto _ : state) {
        TavelPrinter engine;
        engine.BeginDoc();
        engine.SetScaleMode(5);
        engine.SetAutoNewPage(true);
        engine.SetFont("Arial", 9, 0);
        for (int i = 0; i < kTexts; ++i) {
            if (i % 5 == 0) engine.NewLine();
            engine.TextOut(0.5 + (i % 5) * 1.5, "(555) 123-4567 Caller");
        }
        engine.EndDoc();
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTexts, benchmark::Counter::kIsRate);
}

// Runs make() once before the clock (first_ms), then once per iteration.
// What make() hands back owns a print file and deletes it when it goes,
// outside the time.
template <typename Make>
void TimeAfterFirst(benchmark::State& state, CpuSplit& cpu, Make make) {
    const auto start = std::chrono::steady_clock::now();
    auto first = make();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    first.reset();
    state.counters["first_ms"] = took.count();
    cpu = CpuSplit();
    for (auto _ : state) {
        auto made = make();
        state.PauseTiming();
        made.reset();
        state.ResumeTiming();
    }
    cpu.Report(state);
    state.SetLabel(platform::folders::TempFolder());
}

void BM_RecordMillionTextOuts(benchmark::State& state) {
    std::int64_t bytes = 0;
    CpuSplit cpu;
    TimeAfterFirst(state, cpu, [&] {
        auto engine = std::make_unique<TavelPrinter>();  // deletes its print file when it goes
        cpu.Start();
        RecordListing(*engine, kMillion);
        cpu.Stop();
        struct stat st {};
        if (::stat(engine->PrintFile().c_str(), &st) == 0) bytes = st.st_size;
        return engine;
    });
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// Every distinct text of the million-text listing's rows, once.
const std::vector<std::string>& DistinctListingTexts() {
    static const std::vector<std::string> texts = [] {
        std::unordered_set<std::string> seen;
        for (int row = 0; row * kColumns < kMillion; ++row)
            ListingLine(row, [&seen](double, const std::string& text) { seen.insert(text); });
        return std::vector<std::string>(seen.begin(), seen.end());
    }();
    return texts;
}

void BM_FloorMeasureEachTextOnce(benchmark::State& state) {
    const std::vector<std::string>& texts = DistinctListingTexts();
    CpuSplit cpu;
    for (auto _ : state) {
        cpu.Start();
        const QFontMetrics metrics = TextMetrics::Metrics({"Times New Roman", 9});
        int sum = 0;
        for (const std::string& text : texts) sum += metrics.horizontalAdvance(platform::FromAnsi(text));
        benchmark::DoNotOptimize(sum);
        cpu.Stop();
    }
    cpu.Report(state);
    state.counters["texts"] = static_cast<double>(texts.size());
}

// The bytes of the million-text listing's print file, as the engine writes
// them.
const std::string& MillionRecords() {
    static const std::string bytes = [] {
        TavelPrinter engine;
        RecordListing(engine, kMillion);
        std::ifstream in(engine.PrintFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

std::string TempName() { return platform::folders::TempFolder() + "/VPRbenchXXXXXX"; }

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) std::abort();
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// A file of the print files' folder, deleted when it goes.
struct WrittenFile {
    std::string name = TempName();
    ~WrittenFile() { ::unlink(name.c_str()); }
};

// Times writing the million records' bytes: creating the file, write(fd)
// and closing it.
template <typename Write>
void TimeWrites(benchmark::State& state, Write write) {
    CpuSplit cpu;
    TimeAfterFirst(state, cpu, [&] {
        auto file = std::make_unique<WrittenFile>();
        cpu.Start();
        const int fd = ::mkstemp(file->name.data());
        write(fd);
        ::close(fd);
        cpu.Stop();
        return file;
    });
    state.counters["MB"] = static_cast<double>(MillionRecords().size()) / 1e6;
}

void BM_FloorOneWrite(benchmark::State& state) {
    const std::string& bytes = MillionRecords();
    TimeWrites(state, [&](int fd) { WriteAll(fd, bytes.data(), bytes.size()); });
}

void BM_FloorPieceWrites(benchmark::State& state) {
    const std::size_t total = MillionRecords().size();
    const std::string piece(MillionRecords(), 0, RecordFile::kBufferBytes);
    TimeWrites(state, [&](int fd) {
        for (std::size_t done = 0; done < total; done += piece.size())
            WriteAll(fd, piece.data(), std::min(piece.size(), total - done));
    });
}

void BM_PeerOneWritePerRecord(benchmark::State& state) {
    const std::string& bytes = MillionRecords();
    TimeWrites(state, [&](int fd) {
        for (std::size_t at = 0; at < bytes.size(); at += printfile::kRecordLength)
            if (::pwrite(fd, bytes.data() + at, printfile::kRecordLength, static_cast<off_t>(at)) <= 0) std::abort();
    });
}

}  // namespace

BENCHMARK(BM_RecordTextOutputs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordMillionTextOuts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FloorMeasureEachTextOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FloorOneWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FloorPieceWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PeerOneWritePerRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
