// The toolbar's alert switches, the e-mail and paging timers and the
// events of the alpha pager and the mail client.
#include "monitor/notify/alerts/window/AlertParts.h"

#include "common/LIB.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QStatusBar>
#include <QTimer>
#include <QVariant>

#include <cstdio>

namespace notify {

namespace keys = settings::keys;

namespace {

constexpr const char* kTitle = "Quorvane Verasco";

std::string ClockText(const platform::LocalDateTime& now) {
    char text[16];
    // "hh:mm:ss " fills 9 of the 16 bytes, and the % 100 bounds each field.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d ", now.hour % 100, now.minute % 100, now.second % 100);
    return text;
}

}  // namespace

void AlertParts::ToggleAlert(const std::string& key) {
    // Routes a toolbar key to its switch; any other key does nothing.
    if (key == "Speech") ToggleSpeech();
    else if (key == "Email") ToggleEmail();
    else if (key == "Pager") TogglePaging();
}

void AlertParts::ToggleSpeech() {
    const settings::AppSettings& s = window_.Settings();
    // With no sound output the switch stays as it was, and SoundOutputReady has already warned the
    // user.
    if (!SoundOutputReady()) return;
    window_.SetSpeech(!s.Speech);
    // s refers to the window's settings, so after SetSpeech it holds the new value for both the
    // button and the INI.
    SetButton("Speech", s.Speech ? "SpeechOn" : "Speech");
    s.WriteIni("Options", "Speech", s.Speech ? "1" : "0");
}

void AlertParts::ToggleEmail() {
    const settings::AppSettings& s = window_.Settings();
    window_.SetNotify(!s.Notify);
    if (s.Notify) {
        SetButton("Email", "EmailOn");
        // At most one "|" in the mail-only lines setting counts as no line chosen. The user is
        // warned, but mail stays switched on.
        if (LIB::CountChars(s.Read(keys::MailOnlyLines), "|") <= 1)
            platform::ShowBox("You haven't selected which lines you want to monitor for email notifications.\r\n\r\n"
                              "Go to Settings (F2) - Email tab - add a check to each line to be included in email "
                              "notifications.",
                              platform::Buttons::OK, platform::Icon::Exclamation, kTitle);
    } else {
        SetButton("Email", "Email");
    }
    s.WriteIni("Email", "Notify", s.Notify ? "1" : "0");
}

void AlertParts::TogglePaging() {
    const settings::AppSettings& s = window_.Settings();
    // PagerType -1 means no pager type has been chosen, so nothing is toggled.
    if (s.PagerType == -1) {
        platform::ShowBox("You must select a pager type in Preferences! ", platform::Buttons::OK,
                          platform::Icon::Exclamation, kTitle);
        return;
    }
    // The "PageStop" image marks a page that is queued or under way, so this click cancels it
    // instead of toggling PageMe.
    if (ButtonImage("Pager") == "PageStop") {
        SetButton("Pager", "PageOn");
        // An alpha pager in the middle of a call (state 1) is told to stop. Pager_PageComplete
        // then clears the flags and restores the button.
        if (Pager && Pager->State() == 1) {
            // The pager's completion does the rest.
            Pager->Action(2);
            return;
        }
        SetButton("Pager", "PageOn", "Enable Paging");
        PagingInProgress = false;
        // CancelPage ends the wait in SendNumericPage while a numeric page is dialling, and
        // SendNumericPage clears it afterwards.
        CancelPage = true;
        // A page still waiting for its line is dropped with it, or it
        // would dial once the line is free after all.
        if (window_.PagingTimer().isActive() && !numericRunning_) {
            window_.StopPagingTimer();
            List1.clear();
            // No wait is running to read the flag here, so it is reset together with the line-wait
            // start.
            CancelPage = false;
            lineWaitSince_ = -1;
        }
        ShowStatus(modMain::GetStatusText());
        return;
    }
    window_.SetPageMe(!s.PageMe);
    SetButton("Pager", s.PageMe ? "PageOn" : "Page");
    s.WriteIni("Pager", "PageMe", s.PageMe ? "1" : "0");
}

void AlertParts::TimerEmail_Timer() {
    // Mail waits while a page is queued. The email timer keeps running, so a later tick tries
    // again.
    if (window_.PagingTimer().isActive()) return;
    // The timer is stopped before mailing, so one tick sends one mail.
    window_.StopEmailTimer();
    if (services_.MailNow) services_.MailNow();
}

bool AlertParts::ModemLineIdle() const {
    const int line = window_.Settings().DialLine;
    // A dial line outside 1..ActiveLines counts as idle, so it never holds a page back.
    if (line < 1 || line > window_.Unit().ActiveLines) return true;
    // The line's panel when the status bar has one, else its state.
    if (line + 1 <= window_.PanelCount()) return window_.PanelText(line + 1) == "Idle";
    // LineState is indexed directly by line number, and 0 means idle.
    return window_.Lines().LineState[static_cast<std::size_t>(line)] == 0;
}

void AlertParts::GiveUpWaitingPage() {
    window_.StopPagingTimer();
    lineWaitSince_ = -1;
    List1.clear();
    PagingInProgress = false;
    Dispatch = false;
    SetButton("Pager", "PageOn", "Enable Paging");
    const std::string line = std::to_string(window_.Settings().DialLine);
    modMain::WriteErrorLog(LIB::TimeStamp() + "  Page dropped: line " + line + " was not idle for " +
                           std::to_string(kLineWaitLimitMs / 60000) + " minutes");
    ShowStatus(" Page Cancelled: Line " + line + " Not Idle");
}

void AlertParts::TimerPagingNow_Timer() {
    // The modem is busy with a page: the next one waits its turn.
    if (numericRunning_ || (Pager && Pager->State() == 1)) return;
    if (!ModemLineIdle()) {
        const std::int64_t now = platform::clock().TickMs();
        // lineWaitSince_ is -1 while no wait is running. The first busy tick stamps the time, and
        // later ticks give up once kLineWaitLimitMs has passed.
        if (lineWaitSince_ < 0) lineWaitSince_ = now;
        else if (now - lineWaitSince_ >= kLineWaitLimitMs) GiveUpWaitingPage();
        return;
    }
    lineWaitSince_ = -1;
    // The timer stops before the page starts, so each tick starts at most one page. PageThis or
    // DispatchPage restarts it for a further page.
    window_.StopPagingTimer();
    ShowStatus(" Paging");
    const settings::AppSettings& s = window_.Settings();
    if (s.PagerType == 0) SendNumericPage();
    else if (s.PagerType == 1) StartAlphaPage();
}

void AlertParts::StartAlphaPage() {
    const settings::AppSettings& s = window_.Settings();
    // A new pager is made for each page. Its callbacks hold this, and Pager_PageComplete retires
    // it.
    Pager = std::make_unique<AlphaPager>(NewModemLink());
    Pager->CallStatus = [this](const std::string& tx, const std::string& msg) { Pager_CallStatus(tx, msg); };
    Pager->PageComplete = [this] { Pager_PageComplete(); };
    std::string id = s.PagerID;
    // A dispatch or test page uses its own pager ID once. Dispatch is then cleared so the next
    // page uses the configured ID.
    if (Dispatch) {
        id = pagerIdOfDispatch_;
        Dispatch = false;
    }
    Pager->PagerID(id);
    Pager->InitString(s.PagerInit + (s.WaitForDTFM ? "X4" : "X3"));
    // The pager reads the queued messages through this pointer, so List1 must stay in place while
    // it runs.
    Pager->PageList(&List1);
    Pager->ServiceNumber(s.ServiceNumber);
    Pager->CommPort(s.DialPort);
    Pager->Settings(s.CommSettings);
    Pager->Action(1);
}

void AlertParts::Pager_CallStatus(const std::string& StatusTx, const std::string& StatusMsg) {
    // Status lines collect in PagerLog only while DebugPaging is on, and Pager_PageComplete writes
    // them out in one piece.
    if (window_.Settings().DebugPaging) PagerLog += "\r\n" + ClockText(platform::clock().Now()) + StatusTx + StatusMsg;
    ShowStatus(StatusMsg);
}

void AlertParts::Pager_PageComplete() {
    if (window_.Settings().DebugPaging) AppendPagerLog(PagerLog + "\r\n");
    PagerLog.clear();
    PagingInProgress = false;
    platform::clock().Sleep(1000);
    // Released once its own event is over: it is the one reporting.
    retiredPager_ = std::move(Pager);
    // The zero-delay shot runs after the pager's completion callback has returned. With the paging
    // timer as its context, it is dropped if that timer is destroyed first.
    QTimer::singleShot(0, &window_.PagingTimer(), [this] { retiredPager_.reset(); });
    SetButton("Pager", "PageOn", "Enable Paging");
    Dispatch = false;
    ShowStatus(modMain::GetStatusText());
    // The line timer stopped in PageThis starts again now that the modem is free.
    window_.StartLineTimer(1000);
}

}  // namespace notify
