// The unit the main window holds: starting it, replacing it when the unit
// kind changes, and the Initialize, Clear and block commands.
#include "monitor/mainwindow/fMain.h"

#include "common/LIB.h"
#include "monitor/mainwindow/CallIdDriver.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/Clock.h"

#include <QAction>

namespace mainwindow {

namespace keys = settings::keys;

namespace {

constexpr const char* kDisabled = " Monitoring Disabled...";
constexpr const char* kInitializing = " Initializing Hardware...";
// The unit's serial input loses characters that come faster than this.
constexpr int kBlockCharPauseMs = 65;

bool HasToggles(int model) { return model == 4 || model == 7; }

}  // namespace

std::unique_ptr<UnitDriver> fMain::MakeSerialDriver() {
    std::unique_ptr<UnitDriver> driver;
    if (seams_.CreateSerialDriver) {
        driver = seams_.CreateSerialDriver(*this);
    } else {
        driver = std::make_unique<CallIdDriver>(
            ActiveLines, *this,
            [this](const std::string& text) {
                SetPanelText(1, text);
                repaint();
            },
            seams_.CreateSerialLink ? seams_.CreateSerialLink() : nullptr);
    }
    if (driver) PassDriverSwitches(*driver);
    return driver;
}

void fMain::PassDriverSwitches(UnitDriver& driver) const {
    driver.IgnoreBlocked(Settings->IgnoreBlockedCalls);
    driver.DebugHardware(Settings->DebugHardware);
}

void fMain::SetIgnoreBlockedCalls(bool on) {
    Settings->IgnoreBlockedCalls = on;
    if (UnitDriver* driver = Driver()) driver->IgnoreBlocked(on);
}

void fMain::SetDebugHardware(bool on) {
    Settings->DebugHardware = on;
    if (UnitDriver* driver = Driver()) driver->DebugHardware(on);
}

std::string fMain::Toggles() const { return Settings->Read(keys::DrolmToggles); }

void fMain::StartHardware() {
    const int port = Settings->DrolmPort;
    if (CallID && port > 0 && Settings->DrolmAttached) CallID->CommPort(port);
    if (CallID) CallID->Hardware(DrolmHardware);
    if (HasToggles(DrolmHardware)) {
        Menu["&Download Stored Calls"]->setEnabled(false);
        if (CallID) CallID->ExtraInit(Toggles());
    }
    if (!HasLineStates(DrolmHardware)) {
        Menu["&Download Stored Calls"]->setEnabled(false);
        Menu["Line &Status Screen"]->setEnabled(false);
        Buttons["InOut"]->setVisible(false);
        Buttons["Status"]->setVisible(false);
    }
    if (DrolmHardware == 7) Menu["&Download Stored Calls"]->setEnabled(true);
    if (!Settings->DrolmAttached || IsEthernet) return;
    if (CallID && CallID->PortOpen()) {
        SetPanelText(1, kInitializing);
        CallID->InitBox();
    } else {
        SetPanelText(1, kDisabled);
    }
}

void fMain::ClassReStart() {
    if (IsEthernet) {
        CallID.reset();
        CallID_EL.reset();
        if (seams_.CreateEthernetDriver) CallID_EL = seams_.CreateEthernetDriver(*this);
        // Every PC with an Ethernet unit hears the units itself: a client.
        Settings->NetClient = true;
        if (!CallID_EL) {
            SetPanelText(1, kDisabled);
            return;
        }
        PassDriverSwitches(*CallID_EL);
        CallID_EL->Hardware(DrolmHardware);
        CallID_EL->startc();
        return;
    }
    CallID_EL.reset();
    Settings->NetClient = false;
    CallID.reset();
    CallID = MakeSerialDriver();
    if (CallID) CallID->BoxName(HardwareName);
    StartHardware();
    if (PanelText(1) != kDisabled) SetPanelText(1, kInitializing);
}

void fMain::mInitBox_Click() {
    UnitDriver* driver = Driver();
    if (!driver) return;
    driver->ExtraInit(HasToggles(DrolmHardware) ? Toggles() : "");
    driver->InitBox();
}

void fMain::mClearDrolm_Click() {
    if (UnitDriver* driver = Driver()) driver->ClearMem();
}

void fMain::mBlock_Click() {
    if (!LIB::IsAllDigits(mListPopTag)) return;
    const std::string command = "N" + mListPopTag + "\r";
    if (IsEthernet) {
        if (CallID_EL) CallID_EL->SendToUnit("^^Id-" + command);
        return;
    }
    if (!Settings->DrolmAttached || !CallID) return;
    for (char c : command) {
        CallID->WriteToPort(c);
        platform::clock().Sleep(kBlockCharPauseMs);
    }
}

}  // namespace mainwindow
