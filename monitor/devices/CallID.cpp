// Construction, configuration and the serial port of the serial driver.
#include "monitor/devices/CallID.h"

#include "monitor/devices/UnitModel.h"
#include "monitor/devices/WhozzRecord.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QTimer>

#include <algorithm>

namespace devices {

// link_, lines_ and records_ are built in declaration order, so records_ gets a finished lines_.
// events_ and host_ start at default objects and are never null. waits_ reads host_ each time it
// asks, so a later SetHost reaches it.
CallID::CallID(int lineCount, std::unique_ptr<SerialLink> link)
    : link_(link ? std::move(link) : MakeQtSerialLink()),
      lines_(lineCount, LineStateMachine::Transport::Serial),
      records_(lines_),
      events_(&NoDriverEvents()),
      host_(&DefaultDriverHost()),
      waits_([this] { return host_->Ending(); }),
      downloadQuiet_(std::make_unique<QTimer>()),
      reopenLost_(std::make_unique<QTimer>()) {
    records_.serial = true;
    // The timer is single-shot: each start gives the unit 700 ms of silence before
    // EndDownloadIfQuiet runs.
    downloadQuiet_->setSingleShot(true);
    downloadQuiet_->setInterval(kDownloadQuietMs);
    QObject::connect(downloadQuiet_.get(), &QTimer::timeout, [this] { EndDownloadIfQuiet(); });
    link_->SetReceiveHandler([this] { CommCtl_OnComm(); });
    // This timer is not single-shot: once started, it calls LookForUnit every 500 ms until it is
    // stopped.
    reopenLost_->setInterval(kLookForUnitMs);
    QObject::connect(reopenLost_.get(), &QTimer::timeout, [this] { LookForUnit(); });
    link_->SetLostHandler([this](const std::string& why) { OnPortLost(why); });
}

CallID::~CallID() {
    // The handlers are cleared before the port closes, so the link keeps no callback into this
    // object once it is gone.
    link_->SetReceiveHandler(nullptr);
    link_->SetLostHandler(nullptr);
    endc();
}

void CallID::SetEvents(DriverEvents* events) {
    // The same sink is passed to lines_, so both report to one place.
    events_ = events ? events : &NoDriverEvents();
    lines_.SetEvents(events_);
}

void CallID::SetHost(DriverHost* host) {
    host_ = host ? host : &DefaultDriverHost();
    lines_.SetHost(host_);
    records_.host = host_;
}

void CallID::SetHardware(int model) {
    hardware_ = model;
    lines_.SetModel(model);
}

void CallID::SetGettingBlocks(bool on) {
    gettingBlocks_ = on;
    // The start tick is taken whether capture is turned on or off. Turning it off also drops any
    // partly captured block list.
    gettingBlocksSince_ = platform::clock().TickMs();
    if (!on) blockListBuffer_.clear();
}

std::string CallID::FixBadID(const std::string& PhoneLine, const std::string& strEvent) {
    return devices::FixBadID(records_, PhoneLine, strEvent);
}

void CallID::CommPort(int port) {
    StopLookingForUnit();
    if (link_->IsOpen()) link_->Close();
    port_ = port;
    OpenPort();
}

void CallID::startc() {
    if (!link_->IsOpen()) OpenPort();
}

void CallID::stopc() {
    StopLookingForUnit();
    if (link_->IsOpen()) link_->Close();
}

// Unlike stopc, this closes without checking whether the port is open.
void CallID::endc() {
    StopLookingForUnit();
    link_->Close();
}

bool CallID::OpenPort() {
    // Retry loops back to open the port again; every other outcome returns after at most one box.
    for (;;) {
        std::string description;
        switch (link_->Open(port_, description)) {
        case SerialOpenError::None:
            return true;
        case SerialOpenError::InUse:
            // Cancel is the default, so a run with nobody to click does
            // not retry for ever.
            if (platform::ShowBox("Comm Port Already In Use By Another Application.\r\n\r\n"
                                  "Close the application using the port and click Retry,\r\n"
                                  "else click Cancel and continue without the Comm port",
                                  platform::Buttons::RetryCancel, platform::Icon::Critical,
                                  "Port Error", 1) == platform::Answer::Retry)
                continue;
            host_->ShowStatus(" Comm Port Not Available");
            return false;
        case SerialOpenError::InvalidPort:
            platform::ShowBox("Invalid Port Number\r\n\r\nGo to Settings (F2) and choose a valid serial port",
                              platform::Buttons::OK, platform::Icon::Critical, "Port Error");
            // Nothing at the port's name: a unit not plugged in yet looks
            // the same as one unplugged, and is taken when it comes.
            host_->ShowStatus(kUnitLost);
            // Only this outcome starts the watch for the unit; InUse and Other just give up.
            WatchForUnit();
            return false;
        case SerialOpenError::Other:
            platform::ShowBox("Error 8010: " + description + "\r\nin Class CallID.CommPort(Property).",
                              platform::Buttons::OK, platform::Icon::Critical, "Error");
            return false;
        }
    }
}

void CallID::Write(const std::string& text) {
    if (hardware_ == model::kRochelle || hardware_ == model::kYesIdentifier) {
        // Enough to know the echoes of one initialisation.
        constexpr std::size_t kCommandsKept = 8;
        // Splits on CR and keeps each non-empty piece: "ATE0\rAT+VCID=1\r" stores "ATE0" and
        // "AT+VCID=1". Text with no CR is stored whole, and "\r\r" adds nothing. Only the last 8
        // pieces are kept.
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = std::min(text.find('\r', start), text.size());
            if (end > start) sentCommands_.push_back(text.substr(start, end - start));
        }
        while (sentCommands_.size() > kCommandsKept) sentCommands_.pop_front();
    }
    // Every model's text is written unchanged; only the record of sent commands depends on the
    // model.
    link_->Write(text);
}

// Units read slowly: each character is followed by a pause in which events
// keep being handled (the unit's replies arrive meanwhile).
void CallID::WritePaced(const std::string& text, int msAfterEach) {
    // The pause follows every character, the last one too: "AT\r" at 50 ms writes three bytes and
    // waits about 150 ms.
    for (char c : text) {
        link_->Write(std::string_view(&c, 1));
        waits_.Pause(msAfterEach);
    }
}

// Goes through Write, so a command sent to a Rochelle or YES unit is remembered and its echo is
// not taken for an answer.
void CallID::SendUnitCommand(const std::string& command) { Write(command); }

}  // namespace devices
