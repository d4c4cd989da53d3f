// A call on screen as the user sees it: from the unit's last byte on a
// pseudo-terminal until the window has drawn the caller's row and the X
// server has taken the picture. The real serial driver and window, a
// 100,000-contact phonebook that names every caller, varied numbers and
// lines, the list already holding 0, 10,000 or 100,000 calls. Each call is
// completed in turn (its row shows the duration: the same clock), and each
// is preceded by the floor: a line through a second pseudo-terminal into
// the same event loop and an answer back, with nothing else to do.
//
// The row counts as drawn when a paint of the list's viewport that covers
// the row has been handled after the row's cells changed (an event filter
// sees the viewport's Paint event), the drawing pass that painted it is
// over and flushed to the X server (the first event after the pass's
// paints, or the event loop's return, whichever comes first), and a round
// trip to the server (XSync) has come back, so the server has the picture.
// Work the window leaves for after its drawing is not counted.
//
// The bulk case times what a reload of the call history costs the list:
// 1,000,000 rows appended in one step until the last is drawn with the
// columns laid out, beside the same rows into a model no view shows;
// resident memory is reported.
//
// Run by hand on X: xvfb-run -a bin/mainwindow_latency_benchmark
#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/CallerListView.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "monitor/mainwindow/fMain.h"
#include "platform/InterfaceFont.h"
#include "tests/monitor/phonebook/LargePhonebook.h"
#include "tests/support/BenchmarkTree.h"

#include <QApplication>
#include <QDir>
#include <QPaintEvent>
#include <QSocketNotifier>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using mainwindow::CallerRow;

constexpr int kContacts = 100000;
constexpr int kLines = 8;

double Between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

double Micros(Clock::time_point since) { return Between(since, Clock::now()); }

// A pseudo-terminal pair in raw mode; the benchmark holds the master.
struct Pty {
    int master = -1;
    int slave = -1;
    std::string name;

    bool Open() {
        char path[256];
        if (::openpty(&master, &slave, path, nullptr, nullptr) != 0) return false;
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        name = path;
        return true;
    }
    ~Pty() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
    void Write(const std::string& bytes) const {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
            if (n > 0) done += static_cast<std::size_t>(n);
        }
    }
    std::string Drain() const {
        std::string got;
        char buffer[256];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
        return got;
    }
};

// Sleeps in the event loop as the program does. Spinning here would keep
// the kernel's pty worker off this core for a whole time slice (about 3 ms),
// and that wait, not the program, would be measured.
bool PumpUntil(const std::function<bool()>& done, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    QTimer wake;  // lets the loop see the deadline when nothing else happens
    wake.start(20);
    while (!done()) {
        if (Clock::now() > until) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The X server has handled every request the window sent it.
void SyncWithServer() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) XSync(x11->display(), False);
}

// Notes when the list's viewport paints a row, once that row is ready, and
// when the drawing pass that painted it has been flushed and taken by the
// X server.
class RowPaintWatch final : public QObject {
public:
    explicit RowPaintWatch(mainwindow::fMain& window) : window_(window) { qApp->installEventFilter(this); }
    ~RowPaintWatch() override { qApp->removeEventFilter(this); }
    // Watches source row `row` from now on; ready tells when its cells hold
    // what is to be seen.
    void Watch(int row, std::function<bool()> ready) {
        row_ = row;
        ready_ = std::move(ready);
        painted_ = false;
        drawn_.reset();
    }
    // Asked once the event loop has returned: a pass that painted the row
    // is over by then.
    bool Drawn() {
        if (painted_ && !drawn_) Stop();
        return drawn_.has_value();
    }
    Clock::time_point DrawnAt() const { return *drawn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (watched == window_.Controls().ListView1->viewport() && ready_ && !painted_ && ready_() &&
                static_cast<QPaintEvent*>(event)->region().intersects(RowArea()))
                painted_ = true;
        } else if (painted_ && !drawn_) {
            // A pass sends nothing but paints until it has flushed.
            Stop();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QRect RowArea() const {
        const QModelIndex index = window_.Controls().SortedCalls->mapFromSource(window_.Controls().Calls->index(row_, 0));
        const QRect cell = window_.Controls().ListView1->visualRect(index);
        return {0, cell.top(), window_.Controls().ListView1->viewport()->width(), cell.height()};
    }
    void Stop() {
        SyncWithServer();
        drawn_ = Clock::now();
    }

    mainwindow::fMain& window_;
    int row_ = -1;
    std::function<bool()> ready_;
    bool painted_ = false;
    std::optional<Clock::time_point> drawn_;
};

// The floor: a line into the event loop through a pty and one byte back.
class PtyEcho final {
public:
    bool Open() {
        if (!pty_.Open()) return false;
        ::fcntl(pty_.slave, F_SETFL, O_NONBLOCK);
        notifier_ = std::make_unique<QSocketNotifier>(pty_.slave, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char buffer[256];
            for (ssize_t n; (n = ::read(pty_.slave, buffer, sizeof buffer)) > 0;) line_.append(buffer, static_cast<std::size_t>(n));
            if (line_.find('\n') != std::string::npos && ::write(pty_.slave, "A", 1) == 1) line_.clear();
        });
        return true;
    }
    // Microseconds from the line's last byte to the answer at the master.
    double RoundTrip(const std::string& line) {
        pty_.Write(line);
        const auto start = Clock::now();
        std::string answer;
        PumpUntil([&] {
            answer += pty_.Drain();
            return !answer.empty();
        }, 2000);
        return Micros(start);
    }

private:
    Pty pty_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::string line_;
};

struct Percentiles {
    std::vector<double> samples;
    double At(double q) {
        if (samples.empty()) return 0;
        std::sort(samples.begin(), samples.end());
        return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
    }
};

void WriteSettings(bool attached) {
    const std::string data = DataFolders::DataPath();
    std::ofstream(data + "/Quorvane.ini", std::ios::binary)
        << "[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\nActiveLines=" << kLines
        << "\r\n[Network]\r\nDrolm_Attached=" << (attached ? 1 : 0) << "\r\n[Options]\r\nScreenView=1\r\n";
}

// Calls of the past days as the call history brings them: varied lines,
// names, numbers, times, directions and durations, oldest first.
std::vector<CallerRow> HistoryRows(int count) {
    std::vector<CallerRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    char text[64];
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xffffffu;
    };
    const int perDay = std::max(1, count / 500);
    for (int i = 0; i < count; ++i) {
        const int day = i / perDay % 365;
        const int minute = 7 * 60 + static_cast<int>(next() % (12 * 60));
        const int hour = minute / 60;
        std::snprintf(text, sizeof text, "%02d/%02d   %02d:%02d%s", day / 31 % 12 + 1, day % 28 + 1,
                      hour % 12 == 0 ? 12 : hour % 12, minute % 60, hour < 12 ? "am" : "pm");
        const std::string dateTime = text;
        const unsigned digits = next() % 10000000;
        std::snprintf(text, sizeof text, "(555) %03u-%04u", digits / 10000, digits % 10000);
        const int contact = static_cast<int>(next() % kContacts);
        const bool in = next() % 4 != 0;
        const unsigned seconds = next() % 900;
        char duration[16];
        std::snprintf(duration, sizeof duration, "%02u:%02u", seconds / 60, seconds % 60);
        rows.push_back({std::to_string(i % kLines + 1), "First" + std::to_string(contact) + " Last" + std::to_string(contact),
                        text, dateTime, in ? "In" : "Out", duration, in && next() % 3 ? "Yes" : "",
                        in ? "  " + std::to_string(next() % 6 + 1) : "   "});
    }
    return rows;
}

bool OnX(benchmark::State& state) {
    if (QGuiApplication::platformName() == "xcb") return true;
    state.SkipWithError("needs an X server: run under xvfb-run -a");
    return false;
}

void BM_CallOnScreen(benchmark::State& state) {
    if (!OnX(state)) return;
    Pty unit;
    PtyEcho floor;
    if (!unit.Open() || !floor.Open()) {
        state.SkipWithError("no pty");
        return;
    }
    ::setenv("QUORVANE_COM1", unit.name.c_str(), 1);
    WriteSettings(true);
    mainwindow::BalloonTips::SetTrayAvailableForTesting(0);
    Percentiles received, completed, floors;
    {
        mainwindow::fMain window(DataFolders::DataPath() + "/Quorvane.ini");
        window.Form_Load();
        window.FillCallerList(HistoryRows(static_cast<int>(state.range(0))));
        // Records count once the unit's initialisation ends with its clock.
        std::string fromWindow;
        PumpUntil([&] {
            fromWindow += unit.Drain();
            const auto z = fromWindow.find('Z');
            return z != std::string::npos && fromWindow.find('\r', z) != std::string::npos;
        }, 15000);
        PumpUntil([] { return false; }, 300);
        RowPaintWatch watch(window);

        int call = 0;
        for (auto _ : state) {
            // The unit's caller ID and, later, the end of the same call.
            char line[8], time[8];
            std::snprintf(line, sizeof line, "%02d", call % kLines + 1);
            std::snprintf(time, sizeof time, "06:%02d", call % 60);
            const std::string fields = std::string(" G A1 12/15 ") + time + " PM " +
                                       qvbench::ContactNumber((call * 7919) % kContacts);
            ++call;

            floors.samples.push_back(floor.RoundTrip("00 floor line of a record's length, nothing in it\r\n"));

            const int row = window.Controls().Calls->Count();
            watch.Watch(row, [&window, row] { return window.Controls().Calls->Count() > row; });
            unit.Write(line + (" I S 0000" + fields) + " CALLER NAME\r\n");
            auto start = Clock::now();
            if (!PumpUntil([&] { return watch.Drawn(); }, 2000)) {
                state.SkipWithError("the row was not drawn");
                break;
            }
            const double us = Between(start, watch.DrawnAt());
            received.samples.push_back(us);
            state.SetIterationTime(us / 1e6);

            watch.Watch(row, [&window, row] { return window.Controls().Calls->Row(row).duration != " "; });
            unit.Write(line + (" I E 0005" + fields) + "\r\n");
            start = Clock::now();
            if (!PumpUntil([&] { return watch.Drawn(); }, 2000)) {
                state.SkipWithError("the completed row was not drawn");
                break;
            }
            completed.samples.push_back(Between(start, watch.DrawnAt()));
            // Calls come seconds apart: whatever the window does after a
            // call is over before the next one's record arrives.
            PumpUntil([] { return false; }, 30);
            unit.Drain();
        }
        window.SerialDriver()->endc();
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["p50_us"] = received.At(0.50);
    state.counters["p99_us"] = received.At(0.99);
    state.counters["done_p50_us"] = completed.At(0.50);
    state.counters["done_p99_us"] = completed.At(0.99);
    state.counters["floor_p50_us"] = floors.At(0.50);
    state.counters["floor_p99_us"] = floors.At(0.99);
}
BENCHMARK(BM_CallOnScreen)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    for (double kb = 0; status >> key;) {
        if (key == "VmRSS:") return status >> kb ? kb / 1024 : 0;
        status.ignore(256, '\n');
    }
    return 0;
}

// A million rows in one step, until the last is drawn with the columns
// laid out to their contents, as a reload of the call history ends.
void BM_BulkAppend(benchmark::State& state) {
    if (!OnX(state)) return;
    WriteSettings(false);
    const int count = static_cast<int>(state.range(0));
    double modelMs = 0, rssBefore = 0, rssAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CallerRow> rows = HistoryRows(count);
        {
            // The peer: the same rows into a model no view shows.
            std::vector<CallerRow> copy = rows;
            mainwindow::CallerListModel alone;
            alone.CountWidths({mainwindow::kContentSizedColumns.begin(), mainwindow::kContentSizedColumns.end()});
            const auto start = Clock::now();
            alone.AppendRows(std::move(copy));
            modelMs = Micros(start) / 1000;
        }
        auto window = std::make_unique<mainwindow::fMain>(DataFolders::DataPath() + "/Quorvane.ini");
        window->Form_Load();
        PumpUntil([] { return false; }, 300);
        RowPaintWatch watch(*window);
        watch.Watch(count - 1, [&window, count] { return window->Controls().Calls->Count() == count; });
        rssBefore = ResidentMegabytes();
        state.ResumeTiming();

        window->FillCallerList(std::move(rows));
        window->ColumnResize();
        if (!PumpUntil([&] { return watch.Drawn(); }, 60000)) {
            state.SkipWithError("the last row was not drawn");
            break;
        }

        state.PauseTiming();
        rssAfter = ResidentMegabytes();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["model_alone_ms"] = modelMs;
    state.counters["rss_before_mb"] = rssBefore;
    state.counters["rss_mb"] = rssAfter;
}
BENCHMARK(BM_BulkAppend)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string base = qvbench::UsePrivateTree("qv-latency");
    if (base.empty()) return 1;
    // Drawn on a real X server unless told otherwise.
    ::setenv("QT_QPA_PLATFORM", "xcb", 0);
    QApplication app(argc, argv);
    platform::UseInterfaceFont();
    QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
    qvbench::WriteLargePhonebook(DataFolders::DataPath() + "/contacts.dat", kContacts);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(QString::fromStdString(base)).removeRecursively();
    return 0;
}
