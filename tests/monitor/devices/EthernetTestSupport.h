#pragma once
// An Ethernet caller-ID unit in memory for the driver's tests: it hears the
// PC's broadcasts on a fake socket and answers as a unit does; every
// broadcast also comes back to the PC, as it does on a real network.
#include "platform/testing/FakeDatagramSocket.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace devtest {

inline const std::string kUnitId("\x0A\x1B\x2C", 3);
inline const std::string kOtherUnitId("\x0A\x1B\x2D", 3);
inline const std::string kUnitMac("\x00\x20\x4A\x12\x34\x56", 6);
inline const std::string kUnitAddress = "192.168.1.20";

// A unit's datagram: header, "$", the record and CR LF.
std::string Packet(const std::string& record, const std::string& id = kUnitId);
// The configuration reply; directed: it sends to one PC, not to all.
std::string ConfigReply(bool directedIP, bool directedMAC, const std::string& id = kUnitId);

class FakeEthernetUnit {
public:
    explicit FakeEthernetUnit(platform::testing::FakeDatagramSocket& socket);

    std::string id = kUnitId;
    bool answers = true;   // false: hears and answers nothing
    bool echo = true;      // the PC hears its own broadcasts
    bool directedIP = true;
    bool directedMAC = true;
    std::string properties = "V4.2 cdoAEXu 01 4";
    std::vector<std::string> stored;
    bool confirmsErase = true;
    // Runs for every command the unit hears, after its own answer.
    std::function<void(const std::string& command)> onCommand;

private:
    void Hear(const std::string& command);
    platform::testing::FakeDatagramSocket& socket_;
    int erasePhase_ = 0;
};

// Runs actions when a clock tick is reached, checked every time events are
// pumped (a fake clock's waits pump once each).
class TickSchedule {
public:
    TickSchedule();
    void At(std::int64_t tick, std::function<void()> action);

private:
    QTimer timer_;
    std::vector<std::pair<std::int64_t, std::function<void()>>> due_;
};

}  // namespace devtest
