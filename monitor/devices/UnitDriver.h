#pragma once
// The commands every unit driver takes, serial or Ethernet. The main window
// holds exactly one driver and drives it through these; the settings dialog
// reconfigures it. Answers come back as DriverEvents; what the driver does
// to logs, status bar and dialog goes through its DriverHost.
#include "monitor/devices/DriverEvents.h"
#include "monitor/devices/DriverHost.h"

#include <string>

namespace devices {

class UnitDriver {
public:
    virtual ~UnitDriver() = default;

    virtual void SetEvents(DriverEvents* events) = 0;
    virtual void SetHost(DriverHost* host) = 0;

    // The next text the unit sends is its block list (set by the settings
    // dialog before it asks for the list; cleared when the list is in).
    virtual bool GettingBlocks() const = 0;
    virtual void SetGettingBlocks(bool on) = 0;
    // Extra toggle letters for 4/8-line units ([Ports] DrolmToggles).
    virtual const std::string& ExtraInit() const = 0;
    virtual void SetExtraInit(const std::string& toggles) = 0;
    // Calls the unit reports as blocked are not passed on.
    virtual bool IgnoreBlocked() const = 0;
    virtual void SetIgnoreBlocked(bool on) = 0;
    // [Debug] Hardware: every line from the unit goes to the raw-data log.
    virtual void SetDebugHardware(bool on) = 0;

    // The unit model code (HardwareModel) and its caption.
    virtual int Hardware() const = 0;
    virtual void SetHardware(int model) = 0;
    virtual const std::string& BoxName() const = 0;
    virtual void SetBoxName(const std::string& caption) = 0;

    virtual void InitBox() = 0;
    // Asks for the stored calls; they come back as CallLogs.
    virtual void Download() = 0;
    virtual void ClearMem() = 0;
    // Blocks the call on the line (4/8-line units).
    virtual void Block(const std::string& PhoneLine) = 0;
    // Asks for the properties reply, shown in a box when Display is set.
    virtual void GetProperties(bool Display) = 0;
    // A line field of a record checked: the line, "Error", "Ignore" or
    // "Stopped".
    virtual std::string FixBadID(const std::string& PhoneLine, const std::string& strEvent) = 0;
    // A unit command of the settings dialog or the main window ("J", "Q",
    // "N" + number + CR) as the unit expects it.
    virtual void SendUnitCommand(const std::string& command) = 0;

    // The serial port; an Ethernet driver has none and ignores these.
    virtual void CommPort(int /*port*/) {}
    virtual bool PortOpen() const { return false; }
    virtual void startc() = 0;
    virtual void stopc() {}
    virtual void endc() {}
};

}  // namespace devices
