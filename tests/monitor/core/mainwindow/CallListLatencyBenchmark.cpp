// How long a caller-ID record takes from the unit's last byte to the row in
// the caller list: the real serial driver and window on a pseudo-terminal,
// the benchmark playing the unit on the other end. Reports p50 and p99.
#include "common/DataFolders.h"
#include "monitor/core/mainwindow/BalloonTips.h"
#include "monitor/core/mainwindow/CallerListModel.h"
#include "monitor/core/mainwindow/fMain.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Unit {
    int master = -1;
    std::string received;

    void Write(const std::string& bytes) const {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
            if (n > 0) done += static_cast<std::size_t>(n);
        }
    }
    void Read() {
        char buffer[256];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
    }
};

// Sleeps in the event loop as the program does. Spinning here would keep
// the kernel's pty worker off this core for a whole time slice (about 3 ms),
// and that wait, not the program, would be measured.
template <typename Done>
bool PumpUntil(Done done, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    QTimer wake;  // lets the loop see the deadline when nothing else happens
    wake.start(20);
    while (!done()) {
        if (Clock::now() > until) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void BM_RecordToCallerList(benchmark::State& state) {
    Unit unit;
    int slave = -1;
    char name[256];
    if (::openpty(&unit.master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pty");
        return;
    }
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::fcntl(unit.master, F_SETFL, O_NONBLOCK);
    ::setenv("QUORVANE_COM1", name, 1);

    const std::string data = DataFolders::DataPath();
    QDir().mkpath(QString::fromStdString(data));
    const std::string ini = data + "/Quorvane.ini";
    FILE* out = std::fopen(ini.c_str(), "wb");
    std::fputs("[Ports]\r\nDrolmHardware=4\r\nHardwareName=Whozz Calling 4 or 8\r\nDrolmPort=1\r\nActiveLines=4\r\n"
               "[Network]\r\nDrolm_Attached=1\r\n",
               out);
    std::fclose(out);
    mainwindow::BalloonTips::SetTrayAvailableForTesting(0);
    {
        mainwindow::fMain window(ini);
        window.Form_Load();
        // Records count once the unit's initialisation ends with its clock.
        PumpUntil([&] {
            unit.Read();
            const auto z = unit.received.find('Z');
            return z != std::string::npos && unit.received.find('\r', z) != std::string::npos;
        }, 15000);
        PumpUntil([] { return false; }, 300);

        std::vector<double> micros;
        for (auto _ : state) {
            const int before = window.Calls->Count();
            unit.Write("02 I S 0000 G A1 12/15 06:58 PM 5551234567 CALLER NAME\r\n");
            const auto start = Clock::now();
            if (!PumpUntil([&] { return window.Calls->Count() > before; }, 2000)) {
                state.SkipWithError("no row");
                break;
            }
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            micros.push_back(us);
            state.SetIterationTime(us / 1e6);
            unit.Write("02 I E 0005 G A1 12/15 06:58 PM 5551234567\r\n");
            PumpUntil([&] { return window.Calls->Row(window.Calls->Count() - 1).duration != " "; }, 2000);
            // Calls come seconds apart: the window repaints the finished call
            // before the next record arrives, and that painting is not part
            // of the next record's way to the list.
            PumpUntil([] { return false; }, 30);
            unit.Read();
        }
        if (!micros.empty()) {
            std::sort(micros.begin(), micros.end());
            const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
            state.counters["p50_us"] = at(0.50);
            state.counters["p99_us"] = at(0.99);
        }
        window.CallID->endc();
    }
    ::close(slave);
    ::close(unit.master);
}
BENCHMARK(BM_RecordToCallerList)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    char root[] = "/tmp/qv-latency-XXXXXX";
    if (::mkdtemp(root) == nullptr) return 1;
    const std::string base = root;
    ::setenv("QUORVANE_COMMON_APPDATA", (base + "/common").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    ::setenv("QUORVANE_MSGBOX_LOG", (base + "/boxes.log").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(QString::fromStdString(base)).removeRecursively();
    return 0;
}
