#pragma once
// The unit simulator (tools/unit-sim) as a test runs it: one process on a
// pseudo-terminal, mapped to a serial port number of the monitor, playing a
// script and logging every byte it receives.
#include <QProcess>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace devtest {

class SimulatedUnit {
public:
    // scriptPath: a script file (a fixture, or one the test wrote); port: the
    // serial port number whose QUORVANE_COM<port> is pointed at the pty.
    SimulatedUnit(const std::string& folder, int unitModel, const std::string& scriptPath, int port,
                  const QStringList& extra = {});
    ~SimulatedUnit();
    SimulatedUnit(const SimulatedUnit&) = delete;
    SimulatedUnit& operator=(const SimulatedUnit&) = delete;

    const std::string& path() const { return path_; }
    // (ms, byte) for every byte the unit received.
    std::vector<std::pair<long long, char>> Received() const;
    std::string ReceivedText() const;

private:
    QProcess process_;
    std::string path_;
    std::string log_;
};

}  // namespace devtest
