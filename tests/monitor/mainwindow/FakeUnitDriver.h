/*
 * Each call the window makes on this driver becomes a text entry in a DriverLog that the test
 * owns, so a test can read back the order of calls afterwards. Characters sent to the unit go to
 * written and datagrams go to datagrams. The constructor flags decide whether CommPort opens the
 * port and whether ClearMem leaves the driver erasing. The port state gates SendUnitCommand, and
 * endc closes it.
 */
#pragma once
// A unit driver that records what the main window asks of it.
#include "monitor/devices/UnitDriver.h"

#include <string>
#include <vector>

namespace mainwindow::testing {

struct DriverLog {
    std::vector<std::string> calls;  // in order: "CommPort 3", "Hardware 4", "InitBox"...
    std::string written;             // characters written to the port
    std::vector<std::string> datagrams;
};

class FakeUnitDriver final : public devices::UnitDriver {
public:
    // log is held by reference and must outlive the driver. opens is what CommPort sets the port
    // state to, and erasesForever is what ClearMem leaves Erasing() at.
    FakeUnitDriver(DriverLog& log, bool ethernet, bool opens = true, bool erasesForever = false)
        : log_(log), ethernet_(ethernet), opens_(opens), erasesForever_(erasesForever) {}

    bool IsEthernet() const override { return ethernet_; }
    void SetHardware(int model) override { Note("Hardware " + std::to_string(model)); }
    void SetBoxName(const std::string& caption) override { Note("BoxName " + caption); }
    void SetExtraInit(const std::string& toggles) override { Note("ExtraInit " + toggles); }
    void InitBox() override { Note("InitBox"); }
    void ClearMem() override {
        Note("ClearMem");
        // Nothing else clears erasing_, so with erasesForever set the driver reports Erasing()
        // from its first ClearMem onward. Without it, erasing_ is never true.
        erasing_ = erasesForever_;
    }
    bool Erasing() const override { return erasing_; }
    void Block(const std::string& line) override { Note("Block " + line); }
    void CommPort(int port) override {
        Note("CommPort " + std::to_string(port));
        // The port opens only here, and a CommPort after endc opens it again. With opens false the
        // port never opens.
        open_ = opens_;
    }
    bool PortOpen() const override { return open_; }
    void SendUnitCommand(const std::string& command) override {
        // Commands sent before CommPort, or after endc, leave written unchanged.
        if (open_) log_.written += command;
    }
    void endc() override {
        // The entry records whether the port was closed while ClearMem's erase was still on.
        Note(erasing_ ? "endc while erasing" : "endc");
        open_ = false;
    }
    void startc() override { Note("startc"); }
    void SetFilterUnits(bool on) override { Note(on ? "FilterUnits on" : "FilterUnits off"); }
    void SetUnitIDNum(const std::string& commandLine) override { Note("UnitIDNum " + commandLine); }
    void Send(const std::string& datagram) override { log_.datagrams.push_back(datagram); }

private:
    void Note(const std::string& call) { log_.calls.push_back(call); }
    DriverLog& log_;
    bool ethernet_;
    bool opens_;
    bool erasesForever_;
    bool open_ = false;
    bool erasing_ = false;
};

}  // namespace mainwindow::testing
