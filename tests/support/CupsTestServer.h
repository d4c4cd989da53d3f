#pragma once
// A CUPS server of the test's own: cupsd runs from a private folder
// (configuration, spool, logs) listening on a free port of 127.0.0.1 and on
// a socket in that folder, with the queue "QvTest", whose sheet is A4 with
// a quarter inch out of reach on every side and whose backend keeps each
// job as a PDF file, and the queue "QvRefusing", which takes no jobs. A
// test may ask for more queues that keep their jobs, each with the sheets
// it names (a quarter inch out of reach on every side), from a PPD file the
// server writes. CUPS_SERVER points at it while it runs. Runs as root or as
// any user.
#include "tests/support/TestEnv.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace qvtest {

// A queue of the test's own: its name, the sheets it offers ("Letter",
// "A4"), the one it uses unless told otherwise, and whether it is the
// server's default queue in place of "QvTest".
struct TestQueue {
    std::string name;
    std::vector<std::string> sheets;
    std::string defaultSheet;
    bool serverDefault = false;
};

class CupsTestServer {
public:
    static constexpr const char* kQueue = "QvTest";
    static constexpr const char* kRefusingQueue = "QvRefusing";

    explicit CupsTestServer(std::vector<TestQueue> queues = {});
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    // False (with why()) when cupsd is not installed or did not start.
    bool running() const { return pid_ > 0; }
    const std::string& why() const { return why_; }
    int port() const { return port_; }

    // The jobs the queue has received, in job order, once there are at
    // least count of them (waits up to timeoutMs).
    std::vector<std::string> WaitForJobs(std::size_t count, int timeoutMs = 15000) const;
    std::vector<std::string> Jobs() const;

private:
    bool Start();
    void WriteConfiguration(const std::vector<TestQueue>& queues);

    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string why_;
    std::string previousServer_;
};

// Runs a command and gives its standard output ("" when it cannot run).
std::string RunCommand(const std::vector<std::string>& argv, int* exitCode = nullptr);

}  // namespace qvtest
