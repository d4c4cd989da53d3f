// A burst of an Ethernet unit's calls sent as fast as loopback takes them:
// 10,000 whole calls (ring, caller ID, on hook: 30,000 datagrams), how many
// reach the call log, what the system dropped, and how long until the last
// one is handled; and the same calls sent at a steady 300 and 400
// datagrams a second (100 and 133 calls a second), for 10 seconds each. Each datagram goes through the Ethernet driver's filters,
// parser and state machine, and each call that ends appends its line to a
// call log, as the program does. Beside the monitor's socket (its receive
// buffer): the peer, the same work read from a socket with the system's
// default buffer; and the floor, the monitor's socket read with no work at
// all.
#include "monitor/core/calls/CallLogFile.h"
#include "monitor/devices/CallID_EL.h"
#include "monitor/devices/UnitModel.h"
#include "platform/DatagramSocket.h"
#include "platform/testing/FakeDatagramSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// QV_BENCH_CALLS and QV_BENCH_PACED_SECONDS make the runs shorter for the
// test run, which only checks that the benchmarks run.
int EnvOr(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}
const int kCalls = EnvOr("QV_BENCH_CALLS", 10000);
const int kPacedSeconds = EnvOr("QV_BENCH_PACED_SECONDS", 10);
// The burst is over once nothing came for this long after the last send.
constexpr int kQuietMs = 300;

// calls whole calls, three datagrams each.
std::vector<std::string> BurstDatagrams(int calls) {
    const std::string header = "<U>\x0a\x1b\x2c<S>" + std::string("\x00\x20\x4a", 3) + "\x0a\x1b\x2c$";
    std::vector<std::string> out;
    char text[160];
    for (int i = 0; i < calls; ++i) {
        const int line = i % 4 + 1;
        std::snprintf(text, sizeof text, "%02d R 0000 G A0 01/15 10:30 PM\r\n", line);
        out.push_back(header + text);
        std::snprintf(text, sizeof text, "%02d I S 0000 G A1 01/15 10:30 PM 555%07d CALLER %d\r\n", line, i, i);
        out.push_back(header + text);
        std::snprintf(text, sizeof text, "%02d N 0000 G A0 01/15 10:31 PM\r\n", line);
        out.push_back(header + text);
    }
    return out;
}

// Each call that ends is written to the call log.
class LoggingEvents : public devices::DriverEvents {
public:
    explicit LoggingEvents(std::string path) : path_(std::move(path)) {}
    void CallComplete(const devices::CallEnd& call) override {
        const calls::CallLogLine line{"01/15/2026", call.time, call.number, call.name, call.line, call.callType, "00:05",
                                      false, call.rings, ""};
        if (calls::AppendCallLogLine(path_, line, false).written) ++logged;
    }
    long logged = 0;

private:
    std::string path_;
};

class TemporaryFolder {
public:
    TemporaryFolder() {
        char pattern[] = "/tmp/qv-burst-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Sends every datagram, as fast as loopback takes them or (perSecond) each
// at its due time on a steady pace.
void SendBurst(std::uint16_t port, const std::vector<std::string>& datagrams, int perSecond, std::atomic<bool>& done) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        if (perSecond > 0)
            std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long long>(i) * 1000000 / perSecond));
        const std::string& d = datagrams[i];
        while (::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {}
    }
    ::close(fd);
    done = true;
}

enum class Receiver { DefaultBuffer, MonitorSocket, MonitorSocketNoWork };

struct BurstResult {
    long received = 0;
    long logged = 0;
};

// The peer: a socket as the system makes it, read as the monitor reads.
BurstResult ReadWithDefaultBuffer(const std::vector<std::string>& datagrams, int perSecond,
                                  devices::CallID_EL& driver, LoggingEvents& events) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
    std::atomic<bool> sent{false};
    std::thread sender(SendBurst, ntohs(at.sin_port), std::cref(datagrams), perSecond, std::ref(sent));
    BurstResult result;
    char buffer[2048];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kQuietMs) <= 0) {
            if (sent) break;
            continue;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) continue;
        ++result.received;
        driver.ELSocket_DataArrival(std::string(buffer, static_cast<std::size_t>(n)), "127.0.0.1");
    }
    sender.join();
    ::close(fd);
    result.logged = events.logged;
    return result;
}

// The monitor's own socket, its datagrams handled from the event loop.
BurstResult ReadWithMonitorSocket(const std::vector<std::string>& datagrams, int perSecond,
                                  devices::CallID_EL* driver, LoggingEvents& events) {
    std::unique_ptr<platform::DatagramSocket> socket = platform::MakeUdpSocket();
    std::string error;
    socket->Bind(0, error);
    BurstResult result;
    QElapsedTimer quiet;
    quiet.start();
    socket->SetReceiveHandler([&] {
        platform::Datagram d;
        while (socket->Receive(d)) {
            ++result.received;
            if (driver) driver->ELSocket_DataArrival(d.bytes, d.sender);
        }
        quiet.restart();
    });
    std::atomic<bool> sent{false};
    std::thread sender(SendBurst, socket->LocalPort(), std::cref(datagrams), perSecond, std::ref(sent));
    while (!sent || quiet.elapsed() < kQuietMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    sender.join();
    result.logged = events.logged;
    return result;
}

// range(0) the receiver, range(1) the datagrams a second (0: no pace).
void BM_DatagramBurst(benchmark::State& state) {
    const auto receiver = static_cast<Receiver>(state.range(0));
    const int perSecond = static_cast<int>(state.range(1));
    const std::vector<std::string> datagrams =
        BurstDatagrams(perSecond > 0 ? perSecond * kPacedSeconds / 3 : kCalls);
    BurstResult result;
    for (auto _ : state) {
        TemporaryFolder folder;
        LoggingEvents events(folder.path() + "/CallLogs.txt");
        devices::CallID_EL driver(4, std::make_unique<platform::testing::FakeDatagramSocket>());
        driver.SetEvents(&events);
        driver.SetHardware(devices::model::kWhozzCalling2);
        driver.SetFilterUnits(true);
        driver.SetUnitIDNum("0a1b2c");
        // The search for the unit is over: its datagrams are taken.
        driver.ELSocket_DataArrival("<U>\x0a\x1b\x2c<S>" + std::string("\x00\x20\x4a", 3) + "\x0a\x1b\x2c$CALLID",
                                    "127.0.0.1");
        result = receiver == Receiver::DefaultBuffer
                     ? ReadWithDefaultBuffer(datagrams, perSecond, driver, events)
                     : ReadWithMonitorSocket(datagrams, perSecond,
                                             receiver == Receiver::MonitorSocket ? &driver : nullptr, events);
    }
    state.counters["calls_sent"] = static_cast<double>(datagrams.size() / 3);
    state.counters["calls_logged"] = static_cast<double>(result.logged);
    state.counters["datagrams_dropped"] = static_cast<double>(static_cast<long>(datagrams.size()) - result.received);
    const char* labels[] = {"peer: the system's default buffer", "the monitor's socket",
                            "floor: the monitor's socket, no work"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_DatagramBurst)
    ->ArgsProduct({{0, 1, 2}, {0}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DatagramBurst)
    ->ArgsProduct({{0, 1, 2}, {300, 400}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
