/*
 * Adapts the Ethernet caller-ID unit to the main window. CallIdElDriver owns a CallID_EL, forwards
 * each UnitDriver call to it, and acts as its host, sending logs to modMain and status texts
 * through the status holder to panel 1. InstallEthernetDriver puts a factory for it behind the
 * window's seam. It also wraps the network start so a PC with an Ethernet unit shares its data
 * folder and starts the unit instead of the earlier start.
 */
#include "monitor/program/CallIdElDriver.h"

#include "common/Network.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/devices/CallID_EL.h"
#include "monitor/devices/UnitModel.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>

namespace program {

CallIdElDriver::CallIdElDriver(mainwindow::fMain& window, devices::DriverEvents& events,
                               std::unique_ptr<platform::DatagramSocket> socket)
    : window_(window), driver_(std::make_unique<devices::CallID_EL>(window.ActiveLines, std::move(socket))) {
    driver_->SetEvents(&events);
    driver_->SetHost(this);
    driver_->SetExtraInit(window.Toggles());
    // The lambda captures this; the driver is owned here, so the callback's owner lives as long as
    // this holder.
    driver_->SetPhonebookNotices([this](const std::string& notice) { window_.PhonebookNotice(notice); });
}

// Defined here rather than in the header because CallID_EL is only forward-declared there, and the
// unique_ptr needs the complete type to delete it.
CallIdElDriver::~CallIdElDriver() = default;

void CallIdElDriver::Hardware(int model) {
    driver_->SetHardware(model);
    // When the menu has no such action, only the driver's model changes.
    if (QAction* download = window_.Menu["&Download Stored Calls"])
        download->setEnabled(model == devices::model::kWhozzCalling2);
}

void CallIdElDriver::BoxName(const std::string& caption) { driver_->SetBoxName(caption); }
void CallIdElDriver::ExtraInit(const std::string& toggles) { driver_->SetExtraInit(toggles); }
void CallIdElDriver::IgnoreBlocked(bool on) { driver_->SetIgnoreBlocked(on); }
void CallIdElDriver::DebugHardware(bool on) { driver_->SetDebugHardware(on); }
void CallIdElDriver::InitBox() { driver_->InitBox(); }
void CallIdElDriver::Download() { driver_->Download(); }
void CallIdElDriver::SetGettingBlocks(bool on) { driver_->SetGettingBlocks(on); }
bool CallIdElDriver::GettingBlocks() const { return driver_->GettingBlocks(); }
void CallIdElDriver::GetProperties(bool display) { driver_->GetProperties(display); }

void CallIdElDriver::SetBlockListText(const std::string& text) {
    // With no sink installed, the block list text is dropped.
    if (mainwindow::BlockListSink()) mainwindow::BlockListSink()(text);
}
void CallIdElDriver::ClearMem() { driver_->ClearMem(); }
bool CallIdElDriver::Erasing() const { return driver_->Erasing(); }
void CallIdElDriver::Block(const std::string& line) { driver_->Block(line); }

void CallIdElDriver::startc() {
    // The flag is set before the driver starts, so anything that reads the settings during the
    // unit search sees a LAN client.
    window_.Settings->NetClient = true;
    driver_->startc();
}

void CallIdElDriver::FilterUnits(bool on) { driver_->SetFilterUnits(on); }
void CallIdElDriver::UnitIDNum(const std::string& commandLine) { driver_->SetUnitIDNum(commandLine); }
void CallIdElDriver::SendToUnit(const std::string& datagram) { driver_->Send(datagram); }

void CallIdElDriver::WriteErrorLog(const std::string& text) { modMain::WriteErrorLog(text); }
void CallIdElDriver::WriteDeviceLog(const std::string& text, bool message) { modMain::WriteDeviceLog(text, message); }

void CallIdElDriver::ShowStatus(const std::string& text) { ShowHeldStatus(window_, text); }

// The status holder keeps "Can't Communicate With EL Box: Check EL IP
// Setting" until the unit is found; the panel shows what it holds.
void ShowHeldStatus(mainwindow::fMain& window, const std::string& text) {
    modMain::SetStatusText(text);
    window.SetPanelText(1, modMain::GetStatusText());
    // repaint draws at once rather than on the next event-loop pass, so the text is visible during
    // long blocking transfers.
    window.statusBar()->repaint();
}

void CallIdElDriver::ResetMousePointer() { QApplication::restoreOverrideCursor(); }

void StartEthernetUnit(mainwindow::fMain& window) {
    Network::ShareDataFolder();
    // The folder is shared even when the window has no Ethernet driver.
    if (window.CallID_EL) window.CallID_EL->startc();
}

void InstallEthernetDriver(mainwindow::fMainSeams& seams,
                           std::function<std::unique_ptr<platform::DatagramSocket>()> makeSocket) {
    seams.CreateEthernetDriver =
        [makeSocket](devices::DriverEvents& events) -> std::unique_ptr<mainwindow::UnitDriver> {
        mainwindow::fMain* window = dynamic_cast<mainwindow::fMain*>(&events);
        // The events may belong to a recorder rather than the window; the current main window is
        // used then, and with neither, no driver is made.
        if (window == nullptr) window = mainwindow::fMain::Current();
        if (window == nullptr) return nullptr;
        return std::make_unique<CallIdElDriver>(*window, events, makeSocket ? makeSocket() : nullptr);
    };
    // The earlier StartNetwork is captured at install time, so this must be installed after
    // whatever set it; Ethernet PCs never call it.
    seams.StartNetwork = [lan = seams.StartNetwork](mainwindow::fMain& window) {
        if (window.IsEthernet) {
            StartEthernetUnit(window);
            return;
        }
        if (lan) lan(window);
    };
}

}  // namespace program
