#pragma once
// The commands every unit driver takes, serial or Ethernet. The main window
// holds exactly one driver and drives it through these; the settings dialog
// reconfigures it. Answers come back as DriverEvents; what the driver does
// to logs, status bar and dialog goes through its DriverHost. A command a
// kind of unit has no use for does nothing.
#include "monitor/devices/DriverEvents.h"
#include "monitor/devices/DriverHost.h"

#include <cstdint>
#include <string>

namespace devices {

class UnitDriver {
public:
    virtual ~UnitDriver() = default;

    virtual void SetEvents(DriverEvents* /*events*/) {}
    virtual void SetHost(DriverHost* /*host*/) {}

    virtual bool IsEthernet() const = 0;
    // The unit model code (HardwareModel) and its caption.
    virtual void SetHardware(int model) = 0;
    virtual void SetBoxName(const std::string& caption) = 0;
    // Extra toggle letters for 4/8-line units ([Ports] DrolmToggles).
    virtual void SetExtraInit(const std::string& toggles) = 0;
    // Calls the unit reports as blocked are not passed on ([Ports]
    // IgnoreBlocked); every line from the unit goes to the raw-data log
    // ([Debug] Hardware).
    virtual void SetIgnoreBlocked(bool /*on*/) {}
    virtual void SetDebugHardware(bool /*on*/) {}

    virtual void InitBox() = 0;
    // Asks for the stored calls; they come back through the CallLogs
    // event. Units without a memory send nothing.
    virtual void Download() {}
    // A Rochelle unit that is a 2802 (it sends its oldest stored call first).
    virtual bool Is2802() const { return false; }
    virtual void ClearMem() = 0;
    // How many calls the unit ended that the PC had not seen begin: the
    // unit keeps them, and an erase must not come before they are read.
    virtual std::uint64_t UnseenCallEnds() const { return 0; }
    // How many erases the unit has confirmed ("OK").
    virtual std::uint64_t ErasesConfirmed() const { return 0; }
    // True while the unit is still erasing its memory.
    virtual bool Erasing() const = 0;
    // Hangs up the call on the line ("1", "2"...) on units that can.
    virtual void Block(const std::string& /*PhoneLine*/) {}
    // The next text the unit sends is its block list: the driver hands it
    // to its host's SetBlockListText until the list is in.
    virtual void SetGettingBlocks(bool /*on*/) {}
    virtual bool GettingBlocks() const { return false; }
    // Asks for the properties reply, shown in a box when Display is set.
    virtual void GetProperties(bool /*Display*/) {}
    // A unit command of the settings dialog or the main window ("J", "Q",
    // "N" + number + CR) as the unit expects it.
    virtual void SendUnitCommand(const std::string& /*command*/) {}

    // The serial port: setting it closes, selects and reopens it; stopc
    // closes it and keeps it closed (a changed line count), endc stops the
    // driver and closes it.
    virtual void CommPort(int /*port*/) {}
    virtual bool PortOpen() const { return false; }
    // The port's name is watched for a unit that is not there (not plugged
    // in at the start, or gone away since): it is taken when it comes.
    virtual bool LookingForUnit() const { return false; }
    virtual void stopc() {}
    virtual void endc() {}

    // Ethernet: finds the unit and initialises it; the unit filter of the
    // command line ("unit="); one datagram to the units.
    virtual void startc() {}
    virtual void SetFilterUnits(bool /*on*/) {}
    virtual void SetUnitIDNum(const std::string& /*commandLine*/) {}
    virtual void Send(const std::string& /*datagram*/) {}

    // Inside one of its waits that handle events (the set-up, a download,
    // a unit taken back): whoever owns the driver keeps it until then.
    virtual bool Busy() const { return false; }
};

}  // namespace devices
