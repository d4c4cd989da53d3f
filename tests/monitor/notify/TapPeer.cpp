/*
 * Plays a Hayes modem and then a paging terminal on the master end of a PtyPeer, on its own thread
 * started by the constructor. Run takes CR-ended lines through Line and More, and More appends
 * every byte read to the transcript under the mutex. Transcript and Pages return copies under the
 * same mutex for the test thread. In command mode ATDT connects and goes online. Online, a blank
 * line prompts for an ID, ESC PG1 logs in, STX blocks are checked and then acknowledged or
 * refused, and EOT ends the call.
 */
#include "TapPeer.h"

#include <chrono>

namespace qvtest {
namespace {

// The control characters of the paging exchange.
constexpr char STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, NAK = 0x15, ESC = 0x1B, CR = 0x0D;

// The checksum as the terminal computes it over STX .. ETX.
std::string Checksum(const std::string& block) {
    // Adds the low 7 bits of each character and writes the last three hex digits of the sum as '0'
    // plus the digit. For example, a sum of 0x1A3 gives "1:3", since 10 becomes ':'. Sums past
    // 0xFFF wrap.
    unsigned sum = 0;
    for (char c : block) sum += static_cast<unsigned char>(c) & 0x7F;
    return {static_cast<char>('0' + ((sum >> 8) & 0xF)), static_cast<char>('0' + ((sum >> 4) & 0xF)),
            static_cast<char>('0' + (sum & 0xF))};
}

}  // namespace

// thread_ starts Run at once, so this holds only if pty_ and the flags are declared, and so built,
// before thread_.
TapPeer::TapPeer(int port, bool nakFirstBlock) : pty_(port), nakFirst_(nakFirstBlock), thread_([this] { Run(); }) {}

TapPeer::~TapPeer() {
    // More checks stop_ after each 50 ms read, so join waits at most about one read.
    stop_ = true;
    thread_.join();
}

std::string TapPeer::Transcript() {
    std::lock_guard<std::mutex> lock(mutex_);
    return transcript_;
}

std::vector<std::pair<std::string, std::string>> TapPeer::Pages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pages_;
}

bool TapPeer::More(std::string& buffer) {
    while (!stop_) {
        const std::string got = pty_.Read(std::chrono::milliseconds(50));
        // An empty read means nothing arrived yet; keep waiting unless told to stop.
        if (got.empty()) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        transcript_ += got;
        buffer += got;
        return true;
    }
    return false;
}

// One CR-ended line of the buffer (reading more as needed).
bool TapPeer::Line(std::string& buffer, std::string& line) {
    for (;;) {
        // Anything after the CR stays in the buffer for the next call.
        const auto cr = buffer.find(CR);
        if (cr != std::string::npos) {
            line = buffer.substr(0, cr);
            buffer.erase(0, cr + 1);
            return true;
        }
        if (!More(buffer)) return false;
    }
}

void TapPeer::Run() {
    std::string buffer, line;
    bool online = false;
    bool refused = false;
    // Line fails only once the peer is stopping, which ends the thread.
    while (Line(buffer, line)) {
        if (!online) {
            // Command mode: a Hayes modem.
            if (line.rfind("ATDT", 0) == 0) {
                pty_.Write("\r\nCONNECT 1200\r\n");
                online = true;
            } else if (line.rfind("ATH", 0) == 0) {
                pty_.Write("\r\nOK\r\n");
                hungUp_ = true;
            } else if (line.rfind("AT", 0) == 0) {
                pty_.Write("\r\nOK\r\n");
            }
            continue;
        }
        // The paging terminal.
        if (line.empty()) {
            pty_.Write("ID=");
        } else if (line.size() >= 4 && line[0] == ESC && line.compare(1, 3, "PG1") == 0) {
            loggedIn_ = true;
            pty_.Write(std::string("110 1.8\r") + ACK + CR + ESC + "[p" + CR);
        } else if (line[0] == STX) {
            // The block goes on to ETX and its three check characters.
            while (true) {
                const auto etx = buffer.find(ETX);
                if (etx != std::string::npos && buffer.size() >= etx + 5) break;
                if (!More(buffer)) return;
            }
            const auto etx = buffer.find(ETX);
            const std::string message = buffer.substr(0, etx);
            // Rebuilds the checksummed span: the STX line, the CR that Line removed, and the
            // buffer through ETX.
            const std::string block = line + CR + buffer.substr(0, etx + 1);
            const std::string check = buffer.substr(etx + 1, 3);
            buffer.erase(0, etx + 5);  // ETX, three characters, CR
            // The first CR-ended field of the message is recorded, with the ID after STX.
            const std::string field = message.substr(0, message.find(CR));
            // A wrong checksum is counted and refused. If nakFirst_ is set, the first correct
            // block is refused once as well, and every later one is accepted.
            if (check != Checksum(block)) {
                ++bad_;
                pty_.Write(std::string(1, NAK) + CR);
            } else if (nakFirst_ && !refused) {
                refused = true;
                ++naks_;
                pty_.Write(std::string(1, NAK) + CR);
            } else {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    pages_.push_back({line.substr(1), field});
                }
                pty_.Write(std::string("211 Page Sent\r") + ACK + CR);
            }
        } else if (line[0] == EOT) {
            // After the goodbye the modem reports the lost carrier and drops back to command mode.
            pty_.Write(std::string("115 Goodbye\r") + ESC + EOT + CR);
            pty_.Write("\r\nNO CARRIER\r\n");
            online = false;
        }
    }
}

}  // namespace qvtest
