#pragma once
// The modem dialer of the main window: dials a number through the modem
// on the dialing port, lets the user pick up the handset, then hangs the
// modem up. Numbers of ten or more digits follow the local-dialing rules
// (DialPlan, AreaCodeRules) and, when they do not decide, the user's
// choice in the "Press Button To Dial" window. One dialer per main window,
// made on first use and living as long as the window.
#include "monitor/devices/SerialLink.h"
#include "monitor/phonebook/dialing/DialPlan.h"
#include "monitor/phonebook/window/PhonebookHost.h"
#include "platform/MessageBoxes.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace dialing {

// What the dialer calls of the desktop; each may be left empty.
struct DialingServices {
    // The modem's serial port; the machine's serial port when empty.
    std::function<std::unique_ptr<devices::SerialLink>()> CreateModemLink;
    // The dial-format question for a number's digits (a caption to dial,
    // or "abort"); the "Press Button To Dial" window when empty.
    std::function<std::string(QWidget* owner, const std::string& digits)> AskDialFormat;
};

class Dialer final : public QObject {
    Q_OBJECT
public:
    // The window's dialer: the one its wiring made (InstallDialing), else
    // one on the desktop's own services, made when first asked for.
    static Dialer& Of(const phonebookwindow::PhonebookHost& host);

    Dialer(std::unique_ptr<phonebookwindow::PhonebookHost> host, DialingServices services);
    ~Dialer() override;

    // Dials the number and returns when the user has confirmed the box
    // and the modem has hung up. dialAsGiven (a speed-dial entry): no
    // dialing rule applies, the number's digits follow the prefix. Clears
    // DialInProgress when it ends, whatever happened.
    void DialThis(QWidget* owner, const std::string& number, const std::string& name, bool dialAsGiven);

    // sixDigits (area code and exchange): a learned rule dials it as ten digits.
    bool IsLocalExchange(const std::string& sixDigits) const;
    bool PagingInProgress() const;
    // The local-dialing settings as they are now.
    LocalDialing Rules() const;

    // A dial is under way: set by the callers before they dial, cleared
    // when the dial ends.
    bool DialInProgress = false;

    // The modem's settings and the hang-up's fixed waits (handling no
    // events): before the escape, after it, after the hang-up command.
    static constexpr int kBaud = 9600;
    static constexpr int kEscapeGuardMs = 250;
    static constexpr int kEscapeWaitMs = 1000;
    static constexpr int kHangUpWaitMs = 1000;

private:
    std::string AskFormat(QWidget* owner, const std::string& digits) const;
    // Opens the modem port; false with the reason when it does not open.
    bool OpenModem(std::string& reason);
    void HangUp();
    // The dial ends without dialing: the reason in a box.
    void FailedDial(const std::string& title, const std::string& reason,
                    platform::Icon icon = platform::Icon::Critical);

    std::unique_ptr<phonebookwindow::PhonebookHost> host_;
    DialingServices services_;
    // The modem's own port, apart from the unit's: opened for each dial and
    // closed after the hang-up, so the modem is held only while it dials.
    std::unique_ptr<devices::SerialLink> modem_;
    // Between the dial command and the hang-up; a dial asked for meanwhile
    // (from inside the box's wait) is refused.
    bool dialing_ = false;
};

}  // namespace dialing
