#pragma once
// The alerts of the main window, built around it: the toolbar switches
// for speech, e-mail and paging, the e-mail and paging timers, the
// alpha-paging component's events (the mail client's are the mail
// parts' own), the speech object, the alert dispatch
// of a received call (LCD view, page, wave file or speech, e-mail) and the
// caller pop-ups. One object per main window, made by the window's first
// seam call (its load) and living as long as the window. Member functions
// live in files by concern: AlertParts.cpp (making, speech, pop-ups),
// AlertControls.cpp (switches, timers, pager events) and AlertDispatch.cpp
// (the dispatch and the pages).
#include "monitor/mainwindow/Seam.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/notify/alerts/window/AlertWindow.h"
#include "monitor/devices/SerialLink.h"
#include "monitor/notify/paging/AlphaPager.h"
#include "monitor/notify/speech/clsSpeech.h"

#include <QMetaObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace phonebookwindow {
struct PhonebookSeams;
}

namespace notify {

class frmMessenger;

// What the alerts call of parts built elsewhere, each hook filled by the
// one part that owns it (a second filling is refused); each may be left
// empty (nothing happens then).
struct AlertServices {
    // The e-mail hand-off of an incoming call (line, number and name as
    // the caller list shows them), and the outbox send the e-mail timer
    // starts: true when the outbox went out, false while the mail client
    // is busy (a running send drains the outbox itself).
    mainwindow::Seam<void(const std::string& line, const std::string& number, const std::string& name)> MailThis{
        "MailThis"};
    mainwindow::Seam<bool()> MailNow{"MailNow"};
    // A pop-up's name click: the caller's phonebook record, or the offer
    // of a new one with the number and the name split into first and last.
    mainwindow::Seam<void(const std::string& digits, const std::string& name, const std::string& first,
                          const std::string& last)>
        LookupCaller{"LookupCaller"};
    // ... and with Outlook contacts: the contact shown (false when there
    // is none), a new contact shown for the caller.
    mainwindow::Seam<bool(const std::string& digits)> ShowOutlookContact{"ShowOutlookContact"};
    mainwindow::Seam<void(const std::string& digits, const std::string& name)> AddOutlookContact{"AddOutlookContact"};
    // The modem's serial port (a page's and the alpha pager's); the
    // machine's serial port when empty.
    mainwindow::Seam<std::unique_ptr<devices::SerialLink>()> CreateModemLink{"CreateModemLink"};
};

// The services of the alerts of one main window, made when its alerts are.
using AlertServicesOf = std::function<AlertServices(mainwindow::fMain&)>;

class AlertParts {
public:
    AlertParts(AlertWindow& window, AlertServices services);
    ~AlertParts();
    AlertParts(const AlertParts&) = delete;
    AlertParts& operator=(const AlertParts&) = delete;

    // ---- toolbar switches, timers, pager and mail events (AlertControls.cpp)
    void ToggleAlert(const std::string& key);  // "Speech", "Email", "Pager"
    void ToggleSpeech();
    void ToggleEmail();
    void TogglePaging();
    void TimerEmail_Timer();
    void TimerPagingNow_Timer();
    void Pager_CallStatus(const std::string& StatusTx, const std::string& StatusMsg);
    void Pager_PageComplete();

    // ---- the dispatch of a received call and the pages (AlertDispatch.cpp)
    void Finalize(const mainwindow::CallAlert& call);
    void ShowLCD(const std::string& line, const std::string& number, const std::string& name);
    void PageThis(int line, const std::string& number, const std::string& name, const std::string& stamp);
    void SendNumericPage();
    void PagerTest();
    // The phonebook's page to a contact's pager: the text goes to the
    // number as its pager identifier, once the paging timer finds the
    // modem's line free.
    void DispatchPage(const std::string& number, const std::string& text);

    // ---- speech and pop-ups (AlertParts.cpp)
    void CreateSpeech();
    void ReleaseSpeech();
    clsSpeech* SpeechEngine() { return speech_.get(); }
    void ShowCallerPopup(const mainwindow::CallerPopup& popup);
    void KillAlertWindow(const std::string& line, int delaySeconds);
    void CloseAllPopups();
    // What the settings dialog's tests show and say.
    void SpeakTest(const std::string& text = "This is a test. 1 2 3. ");
    // Whether a sound played now is heard, asked of the sound player the
    // first time it matters (a call with a wave file), not when the window
    // loads: the question starts the sound server's client and its worker.
    bool SoundCardPresent();
    // Whether sound is heard now: asks the sound player again while none
    // was found (a sound server may start after the program), and tells
    // the user when there is still none.
    bool SoundOutputReady();
    frmMessenger* ShowDemoPopup();

    // ---- state of the pages
    bool PagingInProgress = false;  // a page holds the modem: nothing else dials
    bool CancelPage = false;
    bool PageWithoutNumber = false;
    bool Dispatch = false;  // the next alpha page goes to the paging timer's tag
    std::string PageText;   // the numeric page's dial string
    std::string PagerLog;
    std::vector<std::string> List1;  // the alpha texts waiting to be sent
    std::unique_ptr<AlphaPager> Pager;

    // A page that waited this long for its line is dropped.
    static constexpr std::int64_t kLineWaitLimitMs = 10 * 60 * 1000;
    // How often a waiting page looks whether the modem's line is free.
    static constexpr int kPagingTickMs = 3000;

private:
    void SetButton(const std::string& key, const std::string& image, const char* tip = nullptr);
    std::string ButtonImage(const std::string& key) const;
    void ShowStatus(const std::string& text);
    bool ModemLineIdle() const;
    void GiveUpWaitingPage();
    void StartAlphaPage();
    void EndNumericPage();
    devices::SerialLink& Modem();
    std::unique_ptr<devices::SerialLink> NewModemLink() const;
    void AppendPagerLog(const std::string& text) const;
    frmMessenger* NewPopup();

    AlertWindow& window_;
    AlertServices services_;
    std::unique_ptr<clsSpeech> speech_;
    bool soundAsked_ = false;
    std::unique_ptr<devices::SerialLink> modem_;
    std::unique_ptr<AlphaPager> retiredPager_;
    bool numericRunning_ = false;
    // The pager the next dispatched alpha page goes to (Dispatch).
    std::string pagerIdOfDispatch_;
    std::int64_t lineWaitSince_ = -1;
    std::vector<QMetaObject::Connection> connections_;
};

// Puts the alerts behind the main window's seams CreateSpeech,
// ReleaseSpeech, ToggleAlert and PagingInProgress, and makes them listen to
// its pop-up, alert-dispatch and "Close Popups" signals
// (AlertsOnMainWindow.cpp). Each window's alerts get the services made for
// it, or the same services for every window.
void InstallAlertSeams(mainwindow::fMainSeams& seams, AlertServicesOf servicesOf);
void InstallAlertSeams(mainwindow::fMainSeams& seams, AlertServices services = {});

// Gives the phonebook window's seam SendPage: the page goes out through the
// alerts of the window it is given.
void InstallDispatchPage(phonebookwindow::PhonebookSeams& window);

// The window's alerts; nullptr before its first seam call.
AlertParts* AlertPartsOf(mainwindow::fMain& window);

// A page holds the modem: nothing else dials meanwhile.
bool PagingHoldsTheModem(mainwindow::fMain& window);

}  // namespace notify
