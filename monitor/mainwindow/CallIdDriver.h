#pragma once
// The serial driver as the main window holds it: devices::CallID with the
// window as its host, so the driver's status texts reach the first panel.
#include "monitor/mainwindow/UnitDriver.h"
#include "monitor/devices/DriverHost.h"
#include "monitor/devices/SerialLink.h"

#include <functional>
#include <memory>

namespace devices {
class CallID;
}

namespace mainwindow {

class CallIdDriver final : public UnitDriver, private devices::DriverHost {
public:
    using StatusSink = std::function<void(const std::string&)>;
    // link: the port, the real serial port when none is given.
    CallIdDriver(int lineCount, devices::DriverEvents& events, StatusSink showStatus,
                 std::unique_ptr<devices::SerialLink> link = nullptr);
    ~CallIdDriver() override;

    bool IsEthernet() const override { return false; }
    void Hardware(int model) override;
    void BoxName(const std::string& caption) override;
    void ExtraInit(const std::string& toggles) override;
    void IgnoreBlocked(bool on) override;
    void DebugHardware(bool on) override;
    void InitBox() override;
    void Download() override;
    bool Is2802() const override;
    void SetGettingBlocks(bool on) override;
    bool GettingBlocks() const override;
    void GetProperties(bool display) override;
    void stopc() override;
    void ClearMem() override;
    void Block(const std::string& line) override;
    bool Erasing() const override { return erasing_; }
    void CommPort(int port) override;
    bool PortOpen() const override;
    bool WriteToPort(char c) override;
    void endc() override;

    devices::CallID& Driver() { return *driver_; }

private:
    void ShowStatus(const std::string& text) override;
    void ResetMousePointer() override;
    void SetBlockListText(const std::string& text) override;

    std::unique_ptr<devices::CallID> driver_;
    StatusSink showStatus_;
    int model_ = 0;
    bool erasing_ = false;
};

}  // namespace mainwindow
