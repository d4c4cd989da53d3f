/*
 * Dials a number through the modem for the phonebook, one dial at a time. Of finds the Dialer
 * already parented to the host's owner window by object name, or creates one there, so callers
 * through Of share its modem link and dialing_ flag. DialThis checks the number and the pager, has
 * PlanDial decide the dial string with the learned rules and, when needed, the AreaDial question
 * or an injected one, opens the modem, sends ATDT, waits for the user's OK, then HangUp closes the
 * port. Failures go through FailedDial, which also clears DialInProgress.
 */
#include "monitor/phonebook/dialing/window/Dialer.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "common/modDoEvents.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/dialing/AreaCodeRules.h"
#include "monitor/phonebook/dialing/window/AreaDial.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"

#include <QWidget>

namespace dialing {

Dialer& Dialer::Of(const phonebookwindow::PhonebookHost& host) {
    if (auto* dialer = host.Owner().findChild<Dialer*>("Dialer", Qt::FindDirectChildrenOnly)) return *dialer;
    // The window owns the new Dialer as its QObject child, and its object name lets the findChild
    // above return it next time.
    return *new Dialer(host.Copy(), {});
}

Dialer::Dialer(std::unique_ptr<phonebookwindow::PhonebookHost> host, DialingServices services)
    : QObject(&host->Owner()), host_(std::move(host)), services_(std::move(services)) {
    setObjectName("Dialer");
}

Dialer::~Dialer() = default;

bool Dialer::PagingInProgress() const { return host_->PagingHoldsTheModem(); }

LocalDialing Dialer::Rules() const {
    const settings::AppSettings& s = host_->Settings();
    // The values follow LocalDialing's order: prefix, ten-digit switch, then the four area codes.
    return {s.DialPrefix, s.UseAreaCode, {s.AreaCode1, s.AreaCode2, s.AreaCode3, s.AreaCode4}};
}

bool Dialer::IsLocalExchange(const std::string& sixDigits) const {
    // The rules file is read anew for each test, so a rule just learned counts at once.
    return AreaCodeRules(DataFolders::DataPath()).IsLocalExchange(sixDigits);
}

std::string Dialer::AskFormat(QWidget* owner, const std::string& digits) const {
    if (services_.AskDialFormat) return services_.AskDialFormat(owner, digits);
    return AreaDial::GetDialString(owner, digits, Rules(), DataFolders::DataPath());
}

void Dialer::DialThis(QWidget* owner, const std::string& number, const std::string& name, bool dialAsGiven) {
    // A dial started while one is under way, such as from events pumped while the box below shows,
    // returns at once.
    if (dialing_) return;
    // A number without digits ("Private") would take the modem off hook
    // with nothing to dial.
    if (LIB::DigitsOnly(number).empty()) {
        DialInProgress = false;
        return;
    }
    const std::string who = calls::TrimBlanks(name);
    if (PagingInProgress()) {
        FailedDial("Dialing " + who + " " + number, "The modem is sending a page. Dial again when the page is done.",
                   platform::Icon::Information);
        return;
    }
    const DialPlan plan = PlanDial(
        Rules(), number, dialAsGiven, [this](const std::string& six) { return IsLocalExchange(six); },
        [this, owner](const std::string& digits) { return AskFormat(owner, digits); });
    if (plan.cancelled) {
        DialInProgress = false;
        return;
    }
    // The title shows plan.number, so a chosen caption appears rather than the bare digits.
    const std::string title = "Dialing " + who + " " + plan.number;
    // Set before the modem opens and cleared on every path below.
    dialing_ = true;
    std::string reason;
    if (!OpenModem(reason)) {
        dialing_ = false;
        FailedDial(title, reason);
        return;
    }
    modem_->Write("ATDT" + plan.dialString + "\r");
    // A port that closed during the write means the number never reached the modem.
    if (!modem_->IsOpen()) {
        dialing_ = false;
        FailedDial(title, "The modem port closed while the number was sent.");
        return;
    }
    platform::PumpPendingMessages();
    platform::ShowOwnedBox(owner, "Pick up phone after modem dials.", platform::Buttons::OK,
                           platform::Icon::Information, title);
    modDoEvents::DoEventsIfInput();
    // The line is hung up only after the user closes the box, leaving time to pick up the phone.
    HangUp();
    dialing_ = false;
    DialInProgress = false;
}

bool Dialer::OpenModem(std::string& reason) {
    const int port = host_->Settings().DialPort;
    if (port < 1) {
        reason = "No modem port is set.";
        return false;
    }
    // The link is made once and kept across dials; an injected CreateModemLink replaces the Qt
    // serial link.
    if (!modem_) modem_ = services_.CreateModemLink ? services_.CreateModemLink() : devices::MakeQtSerialLink();
    modem_->Configure({kBaud, false});
    // A port still open from before is used without opening it again.
    if (modem_->IsOpen()) return true;
    std::string description;
    const devices::SerialOpenError error = modem_->Open(port, description);
    if (error == devices::SerialOpenError::None) return true;
    reason = "The modem port " + std::to_string(port);
    // Port 3 in use gives "The modem port 3 is in use by another program."
    if (error == devices::SerialOpenError::InUse) reason += " is in use by another program.";
    else if (error == devices::SerialOpenError::InvalidPort) reason += " does not exist.";
    else reason += " could not be opened.";
    if (!description.empty()) reason += "\r\n" + description;
    return false;
}

// The escape needs a quiet line before and after it; then the hang-up
// command, and a DTR pulse for a modem that ignores both.
void Dialer::HangUp() {
    platform::Clock& clock = platform::clock();
    clock.Sleep(kEscapeGuardMs);
    modem_->Write("+++");
    clock.Sleep(kEscapeWaitMs);
    modem_->Write("ATH0\r");
    clock.Sleep(kHangUpWaitMs);
    const bool dtr = modem_->DataTerminalReady();
    // DTR is raised then dropped to make the modem hang up, then set back to what it was before
    // the port closes.
    modem_->SetDataTerminalReady(true);
    modem_->SetDataTerminalReady(false);
    modem_->SetDataTerminalReady(dtr);
    modem_->Close();
}

void Dialer::FailedDial(const std::string& title, const std::string& reason, platform::Icon icon) {
    // Cleared first, so the flag is already off while the box waits.
    DialInProgress = false;
    platform::ShowBox(reason, platform::Buttons::OK, icon, title);
}

}  // namespace dialing
