/*
 * Adapts devices::CallID to the UnitDriver interface the main window uses, and forwards most calls
 * unchanged. It also acts as the driver's host: status texts go to the StatusSink, the cursor
 * reset goes to Qt, and block-list text goes to the block-list sink. Its own state is the model
 * and an erasing flag. ClearMem raises that flag for models 3 and 7 on an open port, and a status
 * text holding "Monitoring Calls" drops it.
 */
#include "monitor/mainwindow/CallIdDriver.h"

#include "monitor/devices/CallID.h"

#include <QApplication>

namespace mainwindow {

CallIdDriver::CallIdDriver(int lineCount, devices::DriverEvents& events, StatusSink showStatus,
                           std::unique_ptr<devices::SerialLink> link)
    : driver_(std::make_unique<devices::CallID>(lineCount, std::move(link))), showStatus_(std::move(showStatus)) {
    driver_->SetEvents(&events);
    // With this as host, the driver's status, cursor and block-list calls come back through the
    // private overrides below.
    driver_->SetHost(this);
}

CallIdDriver::~CallIdDriver() = default;

void CallIdDriver::Hardware(int model) {
    // The model is kept here because ClearMem chooses the erase handshake by it.
    model_ = model;
    driver_->SetHardware(model);
}

void CallIdDriver::BoxName(const std::string& caption) { driver_->SetBoxName(caption); }
void CallIdDriver::ExtraInit(const std::string& toggles) { driver_->SetExtraInit(toggles); }
void CallIdDriver::IgnoreBlocked(bool on) { driver_->SetIgnoreBlocked(on); }
void CallIdDriver::DebugHardware(bool on) { driver_->SetDebugHardware(on); }
void CallIdDriver::InitBox() { driver_->InitBox(); }
void CallIdDriver::Download() { driver_->Download(); }
bool CallIdDriver::Is2802() const { return driver_->Is2802(); }
void CallIdDriver::SetGettingBlocks(bool on) { driver_->SetGettingBlocks(on); }
bool CallIdDriver::GettingBlocks() const { return driver_->GettingBlocks(); }
void CallIdDriver::GetProperties(bool display) { driver_->GetProperties(display); }
void CallIdDriver::stopc() { driver_->stopc(); }

void CallIdDriver::SetBlockListText(const std::string& text) {
    // Without a sink, the block-list text is dropped.
    if (BlockListSink()) BlockListSink()(text);
}

void CallIdDriver::ClearMem() {
    // The units that download also erase with a handshake; the others
    // take the command and are done.
    erasing_ = driver_->PortOpen() && (model_ == 3 || model_ == 7);
    driver_->ClearMem();
}

void CallIdDriver::Block(const std::string& line) { driver_->Block(line); }

void CallIdDriver::CommPort(int port) { driver_->CommPort(port); }
bool CallIdDriver::PortOpen() const { return driver_->PortOpen(); }

bool CallIdDriver::WriteToPort(char c) {
    // On a closed port nothing is sent and false comes back; otherwise the character goes out as a
    // one-character command.
    if (!driver_->PortOpen()) return false;
    driver_->SendUnitCommand(std::string(1, c));
    return true;
}

void CallIdDriver::endc() { driver_->endc(); }

void CallIdDriver::ShowStatus(const std::string& text) {
    // The unit says "OK" to the erase with this text.
    if (text.find("Monitoring Calls") != std::string::npos) erasing_ = false;
    if (showStatus_) showStatus_(text);
}

// Pops one override cursor set with QApplication::setOverrideCursor.
void CallIdDriver::ResetMousePointer() { QApplication::restoreOverrideCursor(); }

}  // namespace mainwindow
