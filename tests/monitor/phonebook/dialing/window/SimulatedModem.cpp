/*
 * Runs a modem simulator process on a pseudo-terminal for as long as the object lives: the
 * constructor starts it with a byte log and a port link in the given folder, and the destructor
 * stops it. Received and ReceivedText read the whole log again on each call, which lets WaitFor
 * poll it. Transcript reads the lines the process printed and keeps them across calls.
 */
#include "tests/monitor/phonebook/dialing/window/SimulatedModem.h"

#include "tests/monitor/devices/SimulatedUnit.h"

#include <QThread>

#include <chrono>

namespace dialing::testing {

SimulatedModem::SimulatedModem(const std::string& folder, int port)
    : log_(folder + "/modem-bytes.log"), link_(folder + "/com" + std::to_string(port)) {
    devtest::StartPtyPeer(process_, "modem-sim", {"--log", QString::fromStdString(log_)}, port, link_);
}

SimulatedModem::~SimulatedModem() { devtest::StopPtyPeer(process_, link_); }

std::vector<std::pair<long long, char>> SimulatedModem::Received() const { return devtest::ReadByteLog(log_); }

std::string SimulatedModem::ReceivedText() const {
    std::string text;
    for (const auto& b : Received()) text += b.second;
    return text;
}

bool SimulatedModem::WaitFor(const std::string& text) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every 20 ms; gives up and returns false once 5 s have passed without the text in the
    // log.
    while (ReceivedText().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        QThread::msleep(20);
    }
    return true;
}

std::vector<std::string> SimulatedModem::Transcript() {
    // Waits at most 200 ms for output; when nothing comes, the lines gathered by earlier calls are
    // returned unchanged.
    process_.waitForReadyRead(200);
    while (process_.canReadLine()) {
        const std::string line = process_.readLine().trimmed().toStdString();
        // "ms < text": the time is the simulator's, the rest is compared.
        const auto blank = line.find(' ');
        // A line with no blank is skipped.
        if (blank != std::string::npos) transcript_.push_back(line.substr(blank + 1));
    }
    return transcript_;
}

}  // namespace dialing::testing
