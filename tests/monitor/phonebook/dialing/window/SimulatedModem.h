#pragma once
// The modem simulator (tools/modem-sim) as a test runs it: one process on
// a pseudo-terminal, mapped to a serial port number of the monitor through
// a link in the test's folder (devtest::StartPtyPeer),
// logging every byte it receives and printing what it answered.
#include <QProcess>

#include <string>
#include <utility>
#include <vector>

namespace dialing::testing {

class SimulatedModem {
public:
    SimulatedModem(const std::string& folder, int port);
    ~SimulatedModem();
    SimulatedModem(const SimulatedModem&) = delete;
    SimulatedModem& operator=(const SimulatedModem&) = delete;

    // (ms, byte) for every byte received.
    std::vector<std::pair<long long, char>> Received() const;
    std::string ReceivedText() const;
    // Waits (at most 5 s) until what was received contains text.
    bool WaitFor(const std::string& text) const;
    // The commands and answers printed so far ("< ATH0", "> OK").
    std::vector<std::string> Transcript();

private:
    QProcess process_;
    std::string log_;
    std::string link_;  // the modem's port, a name of the test's own
    std::vector<std::string> transcript_;
};

}  // namespace dialing::testing
