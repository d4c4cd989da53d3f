#pragma once
// The commands the main window gives the one unit driver it holds, serial
// or Ethernet. The drivers answer through devices::DriverEvents.
#include <functional>
#include <memory>
#include <string>

namespace devices {
class DriverEvents;
}

namespace mainwindow {

class UnitDriver {
public:
    virtual ~UnitDriver() = default;

    virtual bool IsEthernet() const = 0;
    virtual void Hardware(int model) = 0;
    virtual void BoxName(const std::string& caption) = 0;
    virtual void ExtraInit(const std::string& toggles) = 0;
    // Calls the unit reports as blocked are not passed on ([Ports]
    // IgnoreBlocked); the records go to the raw-data log ([Debug] Hardware).
    virtual void IgnoreBlocked(bool /*on*/) {}
    virtual void DebugHardware(bool /*on*/) {}
    virtual void InitBox() = 0;
    // Asks the unit for its stored calls; they come back through the
    // CallLogs event. Units without a memory send nothing.
    virtual void Download() {}
    // A Rochelle unit that is a 2802 (it sends its oldest stored call first).
    virtual bool Is2802() const { return false; }
    virtual void ClearMem() = 0;
    // True while the unit is still erasing its memory.
    virtual bool Erasing() const = 0;
    // Hangs up the call on the line ("1", "2"...) on units that can.
    virtual void Block(const std::string& /*line*/) {}

    // Serial: setting the port closes, selects and reopens it.
    virtual void CommPort(int /*port*/) {}
    virtual bool PortOpen() const { return false; }
    // Writes one character to the unit's port; false when none is open.
    virtual bool WriteToPort(char /*c*/) { return false; }
    // Stops the driver and closes its port.
    virtual void endc() {}
    // Closes the port and keeps it closed (a changed line count).
    virtual void stopc() {}
    // The next text the unit sends is its block list: the driver hands it
    // to BlockListSink until the list is in.
    virtual void SetGettingBlocks(bool /*on*/) {}
    virtual bool GettingBlocks() const { return false; }
    // Asks the unit for its properties, shown in a box when display is set.
    virtual void GetProperties(bool /*display*/) {}

    // Ethernet: finds the unit and initialises it; the unit filter of the
    // command line; one datagram to the units.
    virtual void startc() {}
    virtual void FilterUnits(bool /*on*/) {}
    virtual void UnitIDNum(const std::string& /*commandLine*/) {}
    virtual void SendToUnit(const std::string& /*datagram*/) {}
};

// Where a unit's block list goes while the settings dialog asks for it
// (the dialog's list box); empty when nobody asks.
inline std::function<void(const std::string&)>& BlockListSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

using UnitDriverFactory = std::unique_ptr<UnitDriver> (*)(devices::DriverEvents& events);

}  // namespace mainwindow
