#pragma once
// The serial port a driver talks through: open by port number, N,8,1 (or
// the framing given) at a baud rate with or without RTS flow control,
// bytes out, one character at a time in, each with the time it arrived,
// and a notice when characters arrived (delivered on the UI thread as an
// event, so it can run nested inside a pumping wait).
#include "platform/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace devices {

enum class SerialOpenError { None, InUse, InvalidPort, Other };

struct SerialSettings {
    int baud = 9600;
    bool rtsFlow = false;
    int dataBits = 8;   // 5 .. 8
    char parity = 'N';  // N, E, O, M or S
    int stopBits = 1;   // 1 or 2
};

class SerialLink {
public:
    virtual ~SerialLink() = default;

    // Opens port n; on failure says why (description for Other).
    virtual SerialOpenError Open(int port, std::string& description) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Configure(const SerialSettings& settings) = 0;
    // Queues the bytes and pushes them out now, so a sleep that follows
    // does not hold them back.
    virtual void Write(std::string_view bytes) = 0;
    // The next received character, if one is waiting.
    virtual bool ReadChar(char& c) = 0;
    // Whether characters are waiting, including any the system received
    // while nobody handled events.
    virtual bool HasInput() = 0;
    // Forgets every received character not read yet.
    virtual void ClearInput() = 0;
    // The DTR line (a modem hangs up when it drops); ports without one
    // keep it off and ignore the switch.
    virtual bool DataTerminalReady() { return false; }
    virtual void SetDataTerminalReady(bool /*on*/) {}
    // When the character ReadChar gave last arrived, on the clock's tick;
    // after a loss, when the loss was seen. A call's times are taken from
    // here, so a UI thread held up by a slow handler does not stretch them.
    // A link that cannot tell says now.
    virtual std::int64_t ArrivalTick() const { return platform::clock().TickMs(); }

    // What is at port n's name now, told apart from whatever was there
    // before (another device, or a new one of the same name): empty when
    // nothing is. A link that cannot tell says the same for every device.
    virtual std::string DeviceAt(int /*port*/) const { return "device"; }
    // Tells changed(), on the UI thread, whenever what is at port n's name
    // may have changed, until told to stop. A link that cannot watch never
    // tells; its driver looks now and then.
    virtual void WatchPortName(int /*port*/, std::function<void()> /*changed*/) {}
    virtual void StopWatchingPortName() {}

    void SetReceiveHandler(std::function<void()> handler) { onReceive_ = std::move(handler); }
    // Told once when the device goes away under the open port (unplugged,
    // a pseudo-terminal's other end closed); the port is closed by then.
    void SetLostHandler(std::function<void(const std::string& why)> handler) { onLost_ = std::move(handler); }

protected:
    void NotifyReceived() const {
        if (onReceive_) onReceive_();
    }
    void NotifyLost(const std::string& why) const {
        if (onLost_) onLost_(why);
    }

private:
    std::function<void()> onReceive_;
    std::function<void(const std::string& why)> onLost_;
};

// The real port: QSerialPort on platform::SerialDevicePath(n).
std::unique_ptr<SerialLink> MakeQtSerialLink();

}  // namespace devices
