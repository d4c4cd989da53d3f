// The unit the main window holds: starting it, replacing it when the unit
// kind changes, and the Initialize, Clear and block commands.
#include "monitor/mainwindow/fMain.h"

#include "common/HardwareModel.h"
#include "common/LIB.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/devices/CallID.h"
#include "platform/Clock.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QTimer>

namespace mainwindow {

namespace keys = settings::keys;

namespace {

// ClassReStart compares panel 1's text with kDisabled, so that panel must hold exactly this text
// for the comparison to match.
constexpr const char* kDisabled = " Monitoring Disabled...";
constexpr const char* kInitializing = " Initializing Hardware...";
// The unit's serial input loses characters that come faster than this.
constexpr int kBlockCharPauseMs = 65;

bool HasToggles(int model) { return hardware::AbilitiesOf(model).toggles; }

}  // namespace

// A CreateSerialDriver seam takes precedence and receives unitEvents_ itself. The default CallID
// is sized by ActiveLines, takes its link from the seam or nullptr, and has its events set
// explicitly. Either kind gets SetUpDriver when it exists.
std::unique_ptr<devices::UnitDriver> fMain::MakeSerialDriver() {
    std::unique_ptr<devices::UnitDriver> driver;
    if (seams_.CreateSerialDriver) {
        driver = seams_.CreateSerialDriver(unitEvents_);
    } else {
        driver = std::make_unique<devices::CallID>(unit_.ActiveLines,
                                                   seams_.CreateSerialLink ? seams_.CreateSerialLink() : nullptr);
        driver->SetEvents(&unitEvents_);
    }
    if (driver) SetUpDriver(*driver);
    return driver;
}

// The Ethernet driver comes only from the seam. ClassReStart resets CallID_EL beforehand, so
// without a seam this returns false.
bool fMain::MakeEthernetDriver() {
    if (seams_.CreateEthernetDriver) CallID_EL = seams_.CreateEthernetDriver(unitEvents_);
    if (!CallID_EL) return false;
    SetUpDriver(*CallID_EL);
    CallID_EL->SetHardware(unit_.DrolmHardware);
    // The one Ethernet unit that stores calls.
    if (QAction* download = Menu["&Download Stored Calls"])
        download->setEnabled(hardware::AbilitiesOf(unit_.DrolmHardware).storedCallsOverEthernet);
    return true;
}

// The driver starts with the current settings; the setters below keep the setting and the live
// driver in step after that.
void fMain::SetUpDriver(devices::UnitDriver& driver) {
    driver.SetHost(this);
    driver.SetIgnoreBlocked(settings_->IgnoreBlockedCalls);
    driver.SetDebugHardware(settings_->DebugHardware);
}

void fMain::SetIgnoreBlockedCalls(bool on) {
    settings_->IgnoreBlockedCalls = on;
    if (devices::UnitDriver* driver = Driver()) driver->SetIgnoreBlocked(on);
}

void fMain::SetDebugHardware(bool on) {
    settings_->DebugHardware = on;
    if (devices::UnitDriver* driver = Driver()) driver->SetDebugHardware(on);
}

std::string fMain::Toggles() const { return settings_->Read(keys::DrolmToggles); }

// The order matters. Models with toggles, and models without line states, disable the download
// menu. The re-enable for a toggle model that stores calls comes last so that it overrides both.
// An unattached unit or an Ethernet unit gets no initialization here.
void fMain::StartHardware() {
    const int port = settings_->DrolmPort;
    if (CallID && port > 0 && settings_->DrolmAttached) CallID->CommPort(port);
    if (CallID) CallID->SetHardware(unit_.DrolmHardware);
    if (HasToggles(unit_.DrolmHardware)) {
        Menu["&Download Stored Calls"]->setEnabled(false);
        if (CallID) CallID->SetExtraInit(Toggles());
    }
    if (!HasLineStates(unit_.DrolmHardware)) {
        Menu["&Download Stored Calls"]->setEnabled(false);
        Menu["Line &Status Screen"]->setEnabled(false);
        Buttons["InOut"]->setVisible(false);
        Buttons["Status"]->setVisible(false);
    }
    // The one unit with toggles that also keeps its calls downloads them.
    if (HasToggles(unit_.DrolmHardware) && hardware::AbilitiesOf(unit_.DrolmHardware).storedCalls)
        Menu["&Download Stored Calls"]->setEnabled(true);
    if (!settings_->DrolmAttached || unit_.IsEthernet) return;
    if (CallID && CallID->PortOpen()) {
        SetPanelText(1, kInitializing);
        CallID->InitBox();
    } else if (!CallID || !CallID->LookingForUnit()) {
        SetPanelText(1, kDisabled);
    }
}

// On an Ethernet unit the status goes through the held status text. On a serial unit panel 1 is
// written and repainted at once.
void fMain::ShowStatus(const std::string& text) {
    if (unit_.IsEthernet) {
        ShowHeldStatus(text);
        return;
    }
    SetPanelText(1, text);
    repaint();
}

// The panel shows what GetStatusText returns after the text is set, not the raw argument.
void fMain::ShowHeldStatus(const std::string& text) {
    modMain::SetStatusText(text);
    SetPanelText(1, modMain::GetStatusText());
    statusBar()->repaint();
}

void fMain::ResetMousePointer() { QApplication::restoreOverrideCursor(); }

void fMain::SetBlockListText(const std::string& text) { emit BlockListArrived(text); }

void fMain::SetShareLogs(bool share) { settings_->ShareLogs = share; }
void fMain::SetSharePhonebook(bool share) { settings_->SharePhonebook = share; }
void fMain::SetNetClient(bool client) { settings_->NetClient = client; }
void fMain::SetSoundCardPresent(bool present) { settings_->SoundCardPresent = present; }
void fMain::SetSpeech(bool on) { settings_->Speech = on; }
void fMain::SetNotify(bool on) { settings_->Notify = on; }
void fMain::SetPageMe(bool on) { settings_->PageMe = on; }
void fMain::SetDebugPaging(bool on) { settings_->DebugPaging = on; }
void fMain::SetSpeechRepeat(int times) { settings_->SpeechRepeat = times; }
void fMain::SetPageOnlyIf(bool onlyIf) { settings_->PageOnlyIf = onlyIf; }
void fMain::SetUseAreaCode(bool use) { settings_->UseAreaCode = use; }

void fMain::StartLineTimer(int ms) { Timer1->start(ms); }
void fMain::StopLineTimer() { Timer1->stop(); }
void fMain::StartEmailTimer(int ms) { TimerEmail->start(ms); }
void fMain::StopEmailTimer() { TimerEmail->stop(); }
void fMain::StartPagingTimer(int ms) { TimerPagingNow->start(ms); }
void fMain::StopPagingTimer() { TimerPagingNow->stop(); }

// Column widths are recomputed only when the model number really changes; a new name alone does
// not trigger it.
void fMain::ChangeModel(int model, const std::string& name) {
    const bool changed = model != unit_.DrolmHardware;
    unit_.DrolmHardware = model;
    unit_.HardwareName = name;
    if (changed) ColumnResize();
}

void fMain::ChangeUnitKind(bool ethernet) {
    if (ethernet == unit_.IsEthernet) return;
    unit_.IsEthernet = ethernet;
    ClassReStart();
}

// Ethernet mode drops both drivers and forces NetClient on. Serial mode drops the Ethernet driver,
// clears NetClient, and destroys the old serial driver before the new one is created.
void fMain::ClassReStart() {
    if (unit_.IsEthernet) {
        CallID.reset();
        CallID_EL.reset();
        // Every PC with an Ethernet unit hears the units itself: a client.
        settings_->NetClient = true;
        if (!MakeEthernetDriver()) {
            SetPanelText(1, kDisabled);
            return;
        }
        CallID_EL->startc();
        return;
    }
    CallID_EL.reset();
    settings_->NetClient = false;
    CallID.reset();
    CallID = MakeSerialDriver();
    if (CallID) CallID->SetBoxName(unit_.HardwareName);
    StartHardware();
    if (PanelText(1) != kDisabled && !(CallID && CallID->LookingForUnit())) SetPanelText(1, kInitializing);
}

void fMain::mInitBox_Click() {
    devices::UnitDriver* driver = Driver();
    if (!driver) return;
    // Only toggle models send toggles as extra init; every other model gets an empty string.
    driver->SetExtraInit(HasToggles(unit_.DrolmHardware) ? Toggles() : "");
    driver->InitBox();
}

void fMain::mClearDrolm_Click() {
    if (devices::UnitDriver* driver = Driver()) driver->ClearMem();
}

// For example, tag "3" gives "N3\r". An Ethernet unit gets the command with its prefix in one
// send. A serial unit gets it one character at a time, and the pause runs after every character,
// even when the port has closed.
void fMain::mBlock_Click() {
    if (!LIB::IsAllDigits(mListPopTag)) return;
    const std::string command = "N" + mListPopTag + "\r";
    if (unit_.IsEthernet) {
        if (CallID_EL) CallID_EL->Send("^^Id-" + command);
        return;
    }
    if (!settings_->DrolmAttached || !CallID) return;
    for (char c : command) {
        if (CallID->PortOpen()) CallID->SendUnitCommand(std::string(1, c));
        platform::clock().Sleep(kBlockCharPauseMs);
    }
}

}  // namespace mainwindow
