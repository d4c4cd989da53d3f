// The last step of a received call: the LCD view, a page within its
// schedule, the contact's wave file or the spoken caller, the e-mail; and
// the pages themselves.
#include "monitor/notify/alerts/window/AlertParts.h"

#include "common/DataFolders.h"
#include "common/DateTimeText.h"
#include "common/LIB.h"
#include "common/WinVersion.h"
#include "common/modDoEvents.h"
#include "monitor/core/calls/LcdTexts.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/alerts/AlertTexts.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QTimer>
#include <QVariant>

#include <exception>
#include <functional>

namespace notify {

namespace keys = settings::keys;

namespace {

// Only the main window is open: no dialog, no pop-up, no other window.
bool OnlyWindowShown(const QWidget& main) {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // Pop-ups and tooltips do not count; any other visible top-level window, such as a dialog,
        // does.
        if (w != &main && w->isVisible() && type != Qt::Popup && type != Qt::ToolTip) return false;
    }
    return true;
}

// Runs one step of the dispatch; a failure asks Abort (false: stop),
// Retry or Ignore.
bool RunStep(const std::function<void()>& step) {
    // Retry, and any answer other than Abort or Ignore, runs the same step again.
    for (;;) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            const std::string text = "Error: 0\r\nDescription: " + std::string(e.what()) +
                                     "\r\nModule Name: modMain\r\nProcedure Name: Finalize.\r\n"
                                     "Date: " + LIB::LongDateTimeText(platform::clock().Now()) + "\r\n\r\n"
                                     "Press Ctrl-C to copy this error to the clipboard and\r\n"
                                     "press Ctrl-V to paste error into email for support.";
            const platform::Answer answer =
                platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
            // Abort stops the dispatch. Ignore moves on to the next step as though this one had
            // succeeded.
            if (answer == platform::Answer::Abort) return false;
            if (answer == platform::Answer::Ignore) return true;
        }
    }
}

}  // namespace

void AlertParts::ShowLCD(const std::string& line, const std::string& number, const std::string& name) {
    // The view centres the name and the number when its texts change.
    window_.Controls().pLCD->SetTexts(calls::TrimBlanks(name.substr(0, 20)), number,
                           calls::IdleLcdTime(platform::clock().Now()), "Line " + line);
}

void AlertParts::Finalize(const mainwindow::CallAlert& call) {
    const settings::AppSettings& s = window_.Settings();
    // The time is taken once, so the page and speech schedules are checked against the same
    // minute.
    const std::string now = HourMinuteText(platform::clock().Now());
    // This is reset for each call. Only the page step sets it, and PageThis reads it through
    // NumericPageText.
    PageWithoutNumber = false;
    // The steps run in order and synchronously inside Finalize, so capturing call, s and now by
    // reference stays valid. An Abort in one step skips every later step.
    const std::vector<std::function<void()>> steps = {
        [&] {
            // The window is brought forward only when it is not minimized, no other window is open
            // and no record pop-up was shown for the call.
            if (!window_.Widget().isMinimized() && OnlyWindowShown(window_.Widget()) && !call.recordPopped)
                WinVersion::ForceForeground(&window_.Widget());
        },
        [&] { ShowLCD(call.line, call.number, call.name); },
        [&] {
            if (call.noNotify || !s.PageMe) return;
            // This is set before the schedule check. With PageOnlyIf off, a caller without digits
            // is paged with the placeholder digits.
            PageWithoutNumber = !s.PageOnlyIf && !HasDigits(call.number);
            const settings::AlertSchedule& sch = s.Schedule;
            if (!InSchedule(sch.PageStart, sch.PageEnd, sch.PageStartSlot, sch.PageEndSlot, now)) return;
            // Callers without digits are paged only when "Do Not Page
            // Unknown" is off; no pager type means nothing to page.
            const bool pageable = HasDigits(call.number) || PageWithoutNumber;
            // Paging also needs a modem, a dial port and a numeric (0) or alpha (1) pager type;
            // otherwise only the status panel is refreshed.
            if (s.ModemInstalled && s.DialPort != 0 && pageable && (s.PagerType == 0 || s.PagerType == 1)) {
                PageThis(std::atoi(call.line.c_str()), call.number, call.name, call.stamp);
                // The button turns to "PageStop" so that a click on it cancels the page.
                SetButton("Pager", "PageStop", "Cancel Page");
            } else {
                window_.SetPanelText(1, modMain::GetStatusText());
            }
        },
        [&] {
            // A contact's wave file takes the place of speech and is played without the speech
            // schedule or noNotify check.
            if (!call.wavePath.empty() && SoundCardPresent()) {
                platform::soundPlayer().PlayFile(call.wavePath);
                modDoEvents::DoEventsIfInput();
                return;
            }
            const settings::AlertSchedule& sch = s.Schedule;
            if (!InSchedule(sch.SpeechStart, sch.SpeechEnd, sch.SpeechStartSlot, sch.SpeechEndSlot, now)) return;
            if (s.Speech && !call.noNotify && speech_)
                speech_->Speak(SpokenText(call.name, call.number, call.line, s.SpeechRepeat));
        },
        [&] {
            // Notify is read back from the stored settings before the mail decision.
            window_.SetNotify(s.Read(keys::Notify) != 0);
            if (!s.Notify) return;
            SetButton("Email", "EmailOn");
            // Only inbound calls without noNotify are mailed, and only when the services supplied
            // MailThis.
            if (!call.noNotify && call.inOut == "In" && services_.MailThis)
                services_.MailThis(call.line, call.number, call.name);
        },
        [&] {
            window_.ForgetMatch(std::atoi(call.line.c_str()));
            window_.SetPanelText(1, modMain::GetStatusText());
        },
    };
    for (const auto& step : steps)
        if (!RunStep(step)) return;
}

void AlertParts::PageThis(int line, const std::string& number, const std::string& name, const std::string& stamp) {
    const settings::AppSettings& s = window_.Settings();
    // With no modem, nothing is queued.
    if (!s.ModemInstalled) return;
    if (s.PagerType == 0) {
        // A cancel left over from an earlier page would end this page's wait at once, so it is
        // cleared.
        CancelPage = false;
        PageText = NumericPageText({s.DialPrefix, s.NumericService, s.PauseChar, s.PageSuffix, s.Stamp}, number,
                                   PageWithoutNumber);
        // The modem is the page's from now on: no dial may take it.
        PagingInProgress = true;
        // Numeric pages are only prepared here. TimerPagingNow_Timer dials once the line is idle.
        window_.StartPagingTimer(kPagingTickMs);
        return;
    }
    if (s.PagerType != 1) return;
    // The caller counts as matched only on a valid line that LineMatched marks and when UseOutLook
    // is off. A matched name is sent as it is, even when empty.
    const bool matched = line >= 1 && line <= window_.Unit().ActiveLines &&
                         window_.Lines().LineMatched[static_cast<std::size_t>(line)] && !s.UseOutLook;
    const std::string lineText = std::to_string(line);
    const std::string message = AlphaPageText(name, matched, number, lineText, stamp, s.FormatAlpha);
    // Only the first message of a batch writes the debug log header. Later messages join the same
    // List1 and the same pager run.
    if (!PagingInProgress) {
        if (s.DebugPaging)
            PagerLog = std::string(52, '-') + "\r\n" + PagerLogTime(platform::clock().Now()) + " Line " + lineText +
                       "\r\n";
        PagingInProgress = true;
    }
    List1.push_back(message);
    // The line timer pauses while the alpha page is pending, and Pager_PageComplete restarts it.
    window_.StopLineTimer();
    window_.StartPagingTimer(kPagingTickMs);
}

void AlertParts::EndNumericPage() {
    // Every way out of a numeric page ends here: the port is closed, the flags are dropped and the
    // button returns.
    if (modem_ && modem_->IsOpen()) modem_->Close();
    numericRunning_ = false;
    PagingInProgress = false;
    SetButton("Pager", "PageOn", "Enable Paging");
    window_.SetPanelText(1, modMain::GetStatusText());
}

void AlertParts::SendNumericPage() {
    const settings::AppSettings& s = window_.Settings();
    if (s.DialPort == 0 || !s.ModemInstalled) return EndNumericPage();
    numericRunning_ = true;
    devices::SerialLink& modem = Modem();
    if (modem.IsOpen()) modem.Close();
    // The link is set to default serial settings before each page's open.
    modem.Configure(devices::SerialSettings{});
    std::string description;
    if (modem.Open(s.DialPort, description) != devices::SerialOpenError::None) {
        // A port another program holds ends the page; the user sees the
        // button back on, the log says why.
        const std::string text = "Numeric page not sent: modem port " + std::to_string(s.DialPort) +
                                 " could not be opened" + (description.empty() ? "" : " (" + description + ")");
        modMain::WriteErrorLog(LIB::TimeStamp() + "  " + text);
        if (s.DebugPaging) AppendPagerLog(text + "\r\n");
        return EndNumericPage();
    }
    // PageText already ends in CR, so "ATDT" and PageText form one complete dial command.
    modem.Write("ATDT" + PageText);
    modDoEvents::DoEventsIfInput();
    // The wait pumps events so a cancel click can set CancelPage. Otherwise it lasts
    // NumericPageWaitMs, for example 9000 ms with a one-character pause.
    platform::WaitPumpingUntil([this] { return CancelPage; }, NumericPageWaitMs(s.PauseChar));
    // This is cleared so the next page does not start already cancelled.
    CancelPage = false;
    // The page may have been ended while the wait let events run.
    if (modem_ && modem_->IsOpen()) modem_->Write("ATH\r");
    EndNumericPage();
}

void AlertParts::PagerTest() {
    if (!window_.Settings().ModemInstalled) return;
    // A test always logs, so DebugPaging is switched on for it.
    window_.SetDebugPaging(true);
    AppendPagerLog(std::string(36, '-') + "\r\n" + PagerLogTime(platform::clock().Now()) + " Pager Test\r\n");
    PagingInProgress = true;
    // Dispatch makes StartAlphaPage use the test's pager ID once.
    Dispatch = true;
    pagerIdOfDispatch_ = "Quorvane Pager Test";
    window_.StartPagingTimer(kPagingTickMs);
}

void AlertParts::DispatchPage(const std::string& number, const std::string& text) {
    Dispatch = true;
    // The text joins any messages already queued, and number serves as the pager ID for this page
    // only.
    List1.push_back(text);
    pagerIdOfDispatch_ = number;
    window_.StartPagingTimer(kPagingTickMs);
}

}  // namespace notify
