#pragma once
// The Ethernet driver as the main window holds it: devices::CallID_EL with
// the window as its host, so its status texts go through the one status
// holder to the first panel and the phonebook notices of the other PCs
// reach the window's phonebook.
#include "monitor/mainwindow/UnitDriver.h"
#include "monitor/devices/DriverHost.h"
#include "platform/DatagramSocket.h"

#include <functional>
#include <memory>

namespace devices {
class CallID_EL;
}

namespace mainwindow {
class fMain;
struct fMainSeams;
}  // namespace mainwindow

namespace program {

class CallIdElDriver final : public mainwindow::UnitDriver, private devices::DriverHost {
public:
    // socket: the units' socket, the real one when none is given.
    CallIdElDriver(mainwindow::fMain& window, devices::DriverEvents& events,
                   std::unique_ptr<platform::DatagramSocket> socket = nullptr);
    ~CallIdElDriver() override;

    bool IsEthernet() const override { return true; }
    // Also enables "&Download Stored Calls" exactly for a Whozz Calling 2.
    void Hardware(int model) override;
    void BoxName(const std::string& caption) override;
    void ExtraInit(const std::string& toggles) override;
    void IgnoreBlocked(bool on) override;
    void DebugHardware(bool on) override;
    void InitBox() override;
    // Returns when the transfer ended (the CallLogs event came).
    void Download() override;
    void SetGettingBlocks(bool on) override;
    bool GettingBlocks() const override;
    void GetProperties(bool display) override;
    void ClearMem() override;
    bool Erasing() const override;
    void Block(const std::string& line) override;
    // Makes this PC a LAN client (it hears the units itself), then finds
    // and initialises the unit.
    void startc() override;
    void FilterUnits(bool on) override;
    void UnitIDNum(const std::string& commandLine) override;
    void SendToUnit(const std::string& datagram) override;

    devices::CallID_EL& Driver() { return *driver_; }

private:
    void WriteErrorLog(const std::string& text) override;
    void WriteDeviceLog(const std::string& text, bool message) override;
    void ShowStatus(const std::string& text) override;
    void ResetMousePointer() override;
    void SetBlockListText(const std::string& text) override;

    mainwindow::fMain& window_;
    std::unique_ptr<devices::CallID_EL> driver_;
};

// The real Ethernet driver behind the main window's seam, and the network
// start of a PC with an Ethernet unit: the data folder shared, then the
// unit found and initialised. Other PCs keep the network start the seams
// already hold. makeSocket gives the units' socket (the real one when
// empty).
void InstallEthernetDriver(mainwindow::fMainSeams& seams,
                           std::function<std::unique_ptr<platform::DatagramSocket>()> makeSocket = {});

// What the network start does on a PC with an Ethernet unit; the LAN roles
// call it for such a PC.
void StartEthernetUnit(mainwindow::fMain& window);

// The text through the one status holder, and the first panel showing what
// the holder keeps, at once.
void ShowHeldStatus(mainwindow::fMain& window, const std::string& text);

}  // namespace program
