#pragma once
// A serial link that notes, for each write, when it was handed over and
// when the bytes were in the port, and passes everything on to the link
// it holds. The pauses a program makes between its writes are measured
// here, where it makes them: the other end of a pseudo-terminal stamps each
// byte when it reads it, which on a busy machine is late by as long as it
// waited for a core, and a late read of one write shortens the pause after
// it.
#include "monitor/devices/SerialLink.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dialing::testing {

struct TimedWrite {
    std::string bytes;
    std::chrono::steady_clock::time_point begun, done;
};

class TimedWritesLink final : public devices::SerialLink {
public:
    explicit TimedWritesLink(std::unique_ptr<devices::SerialLink> link);

    const std::vector<TimedWrite>& Writes() const { return writes_; }

    devices::SerialOpenError Open(int port, std::string& description) override;
    void Close() override;
    bool IsOpen() const override;
    void Configure(const devices::SerialSettings& settings) override;
    void Write(std::string_view bytes) override;
    bool ReadChar(char& c) override;
    bool HasInput() override;
    void ClearInput() override;
    bool DataTerminalReady() override;
    void SetDataTerminalReady(bool on) override;
    std::int64_t ArrivalTick() const override;
    std::string DeviceAt(int port) const override;
    void WatchPortName(int port, std::function<void()> changed) override;
    void StopWatchingPortName() override;

private:
    std::unique_ptr<devices::SerialLink> link_;
    std::vector<TimedWrite> writes_;
};

}  // namespace dialing::testing
