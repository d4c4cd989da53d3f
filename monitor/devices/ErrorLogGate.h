#pragma once
// Keeps what strangers send from filling the error log: each sender's
// first few lines a minute are written, the rest only counted, and the
// count is written once the sender's next minute begins. A datagram flood
// then costs a few lines a minute instead of the disk (and the calls that
// could no longer be logged once it is full). Plain C++; the time is the
// caller's tick in milliseconds.
#include "monitor/devices/DriverHost.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace devices {

class ErrorLogGate {
public:
    static constexpr int kLinesPerMinute = 5;
    static constexpr std::int64_t kMinuteMs = 60000;
    // Senders tracked at once; beyond that, new senders share one count
    // (a flood from forged addresses is still held to a few lines).
    static constexpr std::size_t kSendersTracked = 256;

    // The lines to write for one error line from sender: none, the line,
    // or a notice or count line and the line.
    std::vector<std::string> Admit(const std::string& sender, std::int64_t nowMs, const std::string& line);

private:
    struct Minute {
        std::int64_t start = 0;
        int written = 0;
        long long held = 0;
    };
    // The name the sender is counted under.
    std::string Tracked(const std::string& sender, std::int64_t nowMs);

    std::unordered_map<std::string, Minute> senders_;
};

// The error line of datagrams the system dropped at a UDP port, and the
// name its lines are counted under: they came faster than the program read
// them.
std::string DroppedDatagramsLine(std::uint16_t port, std::uint64_t dropped, std::uint64_t sinceBound);
std::string DroppedDatagramsSender(std::uint16_t port);

// A driver's host whose error lines, while a datagram is handled, go
// through a gate and count against the datagram's sender; everything else
// goes to the host as it is.
class GatedDriverHost final : public DriverHost {
public:
    void SetHost(DriverHost* host) { host_ = host; }
    // The sender of the datagram being handled; empty outside one.
    void SetSender(const std::string& sender) { sender_ = sender; }

    void WriteErrorLog(const std::string& text) override;
    void WriteDeviceLog(const std::string& text, bool message) override { host_->WriteDeviceLog(text, message); }
    void ShowStatus(const std::string& text) override { host_->ShowStatus(text); }
    void ResetMousePointer() override { host_->ResetMousePointer(); }
    void SetBlockListText(const std::string& text) override { host_->SetBlockListText(text); }

private:
    DriverHost* host_ = &DefaultDriverHost();
    std::string sender_;
    ErrorLogGate gate_;
};

}  // namespace devices
