#pragma once
// A pseudo-terminal for the modem tests: the program opens the slave end
// as its serial port (QUORVANE_COM<n> points at it), the test reads and
// answers on the master end, as the modem and the paging terminal would.
#include <chrono>
#include <string>

namespace qvtest {

class PtyPeer {
public:
    // Opens the pair and points serial port `port` at the slave end.
    explicit PtyPeer(int port);
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& SlavePath() const { return slave_; }
    // What the program wrote, waiting up to timeout for more to come; the
    // wait ends early once the text holds `until`.
    std::string Read(std::chrono::milliseconds timeout, const std::string& until = "");
    void Write(const std::string& bytes);

private:
    int master_ = -1;
    int slaveKeep_ = -1;  // keeps the slave open, so reads never see a hang-up
    std::string slave_;
    std::string variable_;
};

}  // namespace qvtest
