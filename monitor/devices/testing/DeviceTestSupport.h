#pragma once
// Doubles the device tests share: a listener and a host that write down
// what the driver did, and a serial port in memory.
#include "monitor/devices/DriverEvents.h"
#include "monitor/devices/DriverHost.h"
#include "monitor/devices/SerialLink.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devtest {

// Every event as one line: "Ring 1 3", "State 1 0",
// "Received 1 5551234567|NAME|10:30pm|In",
// "Complete 1 number|name|time|type|duration|answered|rings|ivr".
class RecordingEvents : public devices::DriverEvents {
public:
    void CallComplete(const devices::CallEnd& call) override;
    void CallReceived(const devices::CallStart& call) override;
    void RingDetected(int line, int rings) override;
    void StateChange(int line, devices::CallStateCode state) override;
    void CallLogs(const std::string& logArray) override;

    // Runs inside CallReceived, as the main window's handler does.
    std::function<void(const devices::CallStart& call)> onReceived;

    std::vector<std::string> log;
    std::vector<std::string> callLogs;
    // The starts and ends themselves, in order.
    std::vector<devices::CallStart> starts;
    std::vector<devices::CallEnd> ends;
};

class RecordingHost : public devices::DriverHost {
public:
    void WriteErrorLog(const std::string& text) override { errors.push_back(text); }
    void WriteDeviceLog(const std::string& text, bool message) override {
        (message ? downloadLog : rawLog).push_back(text);
    }
    void ShowStatus(const std::string& text) override { status.push_back(text); }
    void ResetMousePointer() override { ++pointerResets; }
    void SetBlockListText(const std::string& text) override { blockLists.push_back(text); }

    std::vector<std::string> errors, rawLog, downloadLog, status, blockLists;
    int pointerResets = 0;
};

// A serial port in memory. What the driver writes is kept with the tick it
// was written at; a responder may answer, delivered at the next pump.
class FakeSerialLink : public devices::SerialLink {
public:
    devices::SerialOpenError Open(int port, std::string& description) override;
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    void Configure(const devices::SerialSettings& s) override { settings = s; }
    void Write(std::string_view bytes) override;
    bool ReadChar(char& c) override;
    bool HasInput() override { return !input.empty(); }
    void ClearInput() override { input.clear(); }
    // The tick set here, else now: what is received next came then.
    std::int64_t ArrivalTick() const override;
    std::string DeviceAt(int /*port*/) const override { return device; }

    // Characters arrive now: the receive event runs at once.
    void Receive(const std::string& bytes);
    // Characters arrive; the receive event runs when events are pumped.
    void ReceiveLater(const std::string& bytes);
    // The device goes away under the open port.
    void Lose(const std::string& why) {
        open = false;
        NotifyLost(why);
    }

    bool open = true;
    int openedPort = 0;
    std::deque<devices::SerialOpenError> openResults;  // front first; then None
    devices::SerialSettings settings;
    std::string written;
    std::vector<std::int64_t> writeTicks;  // one per byte of written
    std::deque<char> input;
    std::function<void(FakeSerialLink&, char written)> responder;
    std::int64_t arrival = 0;
    std::string device = "the unit";  // what is at the port's name

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

std::string Joined(const std::vector<std::string>& lines);

// The boxes a unit's records raised: they wait for the event loop, once
// the record's handling is over.
void ShowRaisedBoxes();

}  // namespace devtest
