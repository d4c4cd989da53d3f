#pragma once
// A modem with a paging terminal behind it, on the master end of a pty,
// written from the Telocator alphanumeric protocol: it answers the modem
// commands, sends "ID=" to a carriage return, takes the login, checks each
// block's checksum (ACK, or NAK for a bad one; the first block of a page
// can be refused once on purpose), says goodbye to EOT and drops the
// carrier. It runs on its own thread until the modem is hung up.
#include "PtyPeer.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

class TapPeer {
public:
    TapPeer(int port, bool nakFirstBlock);
    ~TapPeer();

    // Every byte the program sent, in order.
    std::string Transcript();
    // The messages of the blocks taken (pager ID, message).
    std::vector<std::pair<std::string, std::string>> Pages();
    int Naks() const { return naks_; }
    int BadChecksums() const { return bad_; }
    bool LoggedIn() const { return loggedIn_; }
    bool HungUp() const { return hungUp_; }

private:
    void Run();
    bool More(std::string& buffer);
    bool Line(std::string& buffer, std::string& line);

    PtyPeer pty_;
    bool nakFirst_;
    std::mutex mutex_;
    std::string transcript_;
    std::vector<std::pair<std::string, std::string>> pages_;
    std::atomic<int> naks_{0};
    std::atomic<int> bad_{0};
    std::atomic<bool> loggedIn_{false};
    std::atomic<bool> hungUp_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace qvtest
