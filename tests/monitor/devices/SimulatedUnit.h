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

// Starts a simulator that prints its pty's path as its first line and
// points QUORVANE_COM<port> at it; the path. With link, the simulator makes
// link a symbolic link to its pty and the port is the link instead (the
// path then): a name of the test's own. The pty's own name is the kernel's
// to give the next pseudo-terminal opened, by any test running beside, and
// a driver that looks for its unit there once the simulator has gone would
// take another test's pty for its unit and write its set-up into it.
std::string StartPtyPeer(QProcess& process, const std::string& program, const QStringList& args, int port,
                         const std::string& link = "");
// Ends a simulator StartPtyPeer started, and takes its link away with it
// (the simulator takes it only when it ends as asked).
void StopPtyPeer(QProcess& process, const std::string& link = "");
// A simulator's byte log ("ms HEX" a line): (ms, byte) for each byte.
std::vector<std::pair<long long, char>> ReadByteLog(const std::string& path);

class SimulatedUnit {
public:
    // scriptPath: a script file (a fixture, or one the test wrote); port: the
    // serial port number whose QUORVANE_COM<port> is pointed at the pty,
    // through "com<port>" in folder unless extra names a "--link" of its
    // own (then at the pty itself).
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
    std::string link_;
    std::string path_;
    std::string log_;
};

}  // namespace devtest
