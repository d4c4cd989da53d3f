// A call starts: the unit's caller ID (or the LAN server's, or the test
// call) becomes the caller-list row, the line-status row and the alerts,
// and a caller the rules refuse is blocked at the unit.
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "common/Utf8Text.h"
#include "common/modDoEvents.h"
#include "monitor/core/calls/CallCount.h"
#include "monitor/core/calls/CallTexts.h"
#include "monitor/core/calls/CallTimeText.h"
#include "monitor/core/calls/CleanCallerName.h"
#include "monitor/core/calls/FilterNumbers.h"
#include "monitor/core/calls/GetAreaName.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/DisplayPower.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/devices/lan/NetMessage.h"
#include "monitor/phonebook/DbError.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSortFilterProxyModel>

namespace mainwindow {

namespace keys = settings::keys;

void fMain::RingDetected(int line, int rings) {
    if (IsValidLine(line)) lines_.LineRings[static_cast<std::size_t>(line)] = static_cast<std::int16_t>(rings);
}

// A download's stored calls are the download processing's.
void fMain::CallLogs(const std::string& logArray) {
    std::string records = logArray;
    if (seams_.CallLogs) seams_.CallLogs(*this, records);
}

fMain* fMain::WindowOf(devices::DriverEvents& events) {
    auto* unit = dynamic_cast<UnitEvents*>(&events);
    return unit != nullptr ? &unit->Window() : nullptr;
}

bool fMain::FilteredOut(int line) const {
    return settings_->NetClient && settings_->FilterLine > 0 && settings_->FilterLine != line;
}

calls::NumberFilterSettings fMain::NumberFilter() const {
    return {settings_->Filter, settings_->DialPrefix, settings_->IniPath(), location_.LocaleCountry, location_.LocalAreaCode};
}

void fMain::SendNet(const CallOrigin& origin, const std::string& kind, const std::string& payload) {
    if (settings_->NetServer != 0 && !origin.fromNet) emit LanSendRequested(kind, payload);
}

std::string fMain::UnitCallTime(int line, const std::string& time, std::uint64_t version) const {
    const LineContext::DecidedTime& decided = lines_.LineCallTime[static_cast<std::size_t>(line)];
    return version != 0 && decided.made && decided.version == version ? decided.time : time;
}

void fMain::DecideUnitCallTime(int line, std::uint64_t version, const std::string& time) {
    if (version != 0) lines_.LineCallTime[static_cast<std::size_t>(line)] = {true, version, time};
}

std::string fMain::NameMatch(int line, const std::string& number, const std::string& name,
                             const std::string& inOut, bool fromNet, calls::CallerMatch& match) {
    calls::NameMatchServices services;
    services.phonebook = &MyDb;
    services.outlookContact = seams_.OutlookContact.Function();
    services.popRecord = [this](std::int32_t record) {
        if (seams_.PopPhonebookRecord) seams_.PopPhonebookRecord(*this, record);
    };
    const calls::NameMatchOptions options{settings_->UseOutLook, settings_->PopContact, settings_->PopOnlyOneLine,
                                          settings_->PopLine};
    // A contact's name may come from an imported file or another user's
    // card: as the caller rules do for a reported name, no control
    // character of it reaches a view or an alert.
    return calls::BlankControls(
               calls::GetNameMatch(line, calls::LookupNumber(number), name, inOut, fromNet, match, options, services))
        .substr(0, 40);
}

bool fMain::BlockCall(int line) {
    if (devices::UnitDriver* driver = Driver()) driver->Block(std::to_string(line));
    if (unit_.ActiveLines <= 15) SetPanelText(line + 1, "Blocking");
    if (!settings_->IgnoreBlockedCalls) return false;
    lines_.LineIgnored[static_cast<std::size_t>(line)] = true;
    return true;
}

bool fMain::PhonebookAndBlocking(int line, const std::string& number, const std::string& inOut, bool fromNet,
                                 const calls::CallerMatch& match, std::string& wavePath) {
    if (settings_->UseOutLook) return false;
    const auto at = static_cast<std::size_t>(line);
    const bool incoming = inOut == "In";
    // The server has blocked a LAN call already, if it was to be blocked.
    const bool mayBlock = !fromNet;
    if (!lines_.LineMatched[at]) {
        // A white list refuses the callers the phonebook was asked about and
        // did not know, and every caller with no number to look for
        // ("Private", "Unknown", "No Caller ID"); a phonebook that could not
        // be asked at all refuses nobody who might have matched.
        const bool refused = match.searched || !LIB::IsPhoneNumber(number);
        if (mayBlock && incoming && settings_->UseWhiteList && refused && BlockCall(line)) return true;
        return mayBlock && LIB::SearchBlockFile(number) && BlockCall(line);
    }
    if (!incoming) return false;
    // The block flag and the wave file came with the match, in the same
    // read as the name: a save by another PC never mixes two versions.
    const std::string& spare = match.blockFlag;
    if (mayBlock && (LIB::SearchBlockFile(number) || spare == "1" || spare == "-1") && BlockCall(line)) return true;
    // The contact holds the name as its text; the folder holds it as the
    // file system's bytes.
    wavePath = match.waveFile.empty() ? "" : DataFolders::DataPath() + "/WaveFiles/" + utf8text::AnsiToUtf8(match.waveFile);
    if (!settings_->SharePhonebook) CountCallLater(line);
    return false;
}

void fMain::CountCallLater(int line) {
    const std::int32_t record = lines_.LineRecordNo[static_cast<std::size_t>(line)];
    if (record <= 0) return;
    const std::string date = calls::FormatCallDate(platform::clock().Now());
    AfterDrawing([this, record, date] {
        if (!MyDb.IsOpen()) return;
        // Whatever record the window is on stays its current one.
        const std::int32_t current = MyDb.CurrentRecord();
        try {
            MyDb.SetCurrentRecord(record);
            calls::CountCall(MyDb, date);
            if (current > 0 && current != record) MyDb.SetCurrentRecord(current);
        } catch (const phonebook::DbError& e) {
            // A phonebook that fails now loses the counters, never the call.
            modMain::WriteErrorLog("fMain.CallReceived: phonebook error " + std::to_string(e.number()) + " " +
                                   e.what());
        }
    });
}

namespace {

// Posted below the priority of the window's own drawing, so that it is
// handled after the drawing the same pass of the event loop does.
const QEvent::Type kAfterDrawingEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

void fMain::AfterDrawing(std::function<void()> work) {
    const bool posted = !afterDrawing_.empty();
    afterDrawing_.push_back(std::move(work));
    if (!posted) QCoreApplication::postEvent(this, new QEvent(kAfterDrawingEvent), Qt::LowEventPriority - 1);
}

void fMain::RunAfterDrawing() {
    std::vector<std::function<void()>> works;
    works.swap(afterDrawing_);
    for (const auto& work : works) work();
}

bool fMain::event(QEvent* event) {
    if (event->type() != kAfterDrawingEvent) return QMainWindow::event(event);
    RunAfterDrawing();
    return true;
}

void fMain::AddCallerRow(const CallerRow& row, bool open) {
    if (open) Calls->AddOpenRow(row);
    else Calls->AddRow(row);
    NoteCallerRow(row);
    AdjustForScrollBars();
    ChooseNewestRow();
}

void fMain::ChooseNewestRow() {
    Marker = Calls->Count() + 1;
    if (Calls->Count() < 2) return;
    const QModelIndex last = SortedCalls->mapFromSource(Calls->index(Calls->Count() - 1, 0));
    ListView1->setCurrentIndex(last);
    ListView1->scrollTo(last);
}

void fMain::ShowBalloon(int line, const std::string& name, const std::string& number) {
    if (settings_->Read(keys::TrayBalloon) != 1) return;
    if (Tray->BalloonTimerOn()) Tray->HideBalloon();
    Tray->ShowBalloon(kIncomingCallTitle, IncomingCallBalloon(name, number, line));
}

void fMain::ShowPopup(const CallerPopup& shown) {
    if (settings_->Read(keys::PopMessenger) != 1) return;
    CallerPopup popup = shown;
    popup.displaySeconds = settings_->Read(keys::AutoClosePopUp) == 1           ? settings_->Read(keys::AutoClosePopTime1)
                           : settings_->Read(keys::AutoClosePopUpEndCall) == 1 ? -1
                                                                               : 0;
    emit CallerPopupRequested(popup);
    // The window manager keeps the focus where the user had it: the pop-up
    // never takes it.
    modDoEvents::DoEventsIfInput();
}

void fMain::SendTimeMattersDDE(const std::string& digits, const std::string& name) {
    const std::string message = calls::TimeMattersMessage(digits, name, location_.CountryCode);
    // Time Matters takes its screen pops over DDE, which this desktop does
    // not have: the pop is noted and goes nowhere.
    if (!message.empty()) modMain::WriteStartupLog("Time Matters screen pop not sent (no DDE): " + message);
}

void fMain::CallReceived(const devices::CallStart& call, const CallOrigin& origin) {
    modMain::SetStatusText("Monitoring Calls");
    const int CoLine = call.line;
    // Lines the unit has but the window does not know have no context.
    if (FilteredOut(CoLine) || !IsValidLine(CoLine)) return;
    const bool FromNet = origin.fromNet;
    const std::string& InOut = call.inOut;
    const auto at = static_cast<std::size_t>(CoLine);
    lines_.LineCallerName[at].clear();
    lines_.LineMatched[at] = false;
    lines_.LineRecordNo[at] = 0;
    lines_.LineAddress[at] = FromNet ? origin.address : "";
    lines_.LineIgnored[at] = false;
    lines_.LineRowTime[at].clear();
    lines_.LineStartDate[at].clear();
    lines_.CallLine = std::to_string(CoLine);
    // Everything below that pumps events uses these, never lines_.CallLine or the
    // line's context, which a call arriving meanwhile overwrites.
    const std::string lineText = lines_.CallLine;
    const platform::LocalDateTime now = platform::clock().Now();
    // The unit's call keeps the time decided here to its end, and for the
    // line's next caller ID while the unit reports no other time.
    const std::string TimeOfCall =
        calls::CallTimeText(FromNet ? call.time : UnitCallTime(CoLine, call.time, call.timeVersion), now);
    if (!FromNet) DecideUnitCallTime(CoLine, call.timeVersion, TimeOfCall);
    setWindowTitle("Quorvane Verasco");

    std::string Name = calls::CleanCallerName(call.name);
    std::string Number = calls::FilterNumbers(call.number, InOut, NumberFilter());
    if (Number.empty()) return;
    const bool incoming = InOut == "In";
    if (!incoming && InOut == "Out") {
        if (calls::IsAbandonedOutDial(Number, options_.AbandonedOutDial)) return;
        Name = calls::OutgoingCallName(Name);
    }
    if (incoming) MonitorOn(this);

    calls::CallerMatch match;
    // A serial LAN client sharing the server's phonebook keeps the name and
    // address the server found.
    const bool serverLookup = settings_->SharePhonebook && !unit_.IsEthernet;
    if (LIB::IsPhoneNumber(Number) && !serverLookup) {
        match.address = lines_.LineAddress[at];
        Name = NameMatch(CoLine, Number, Name, InOut, FromNet, match);
        if (Name == "Unknown Name" && LIB::IsAllDigits(Number)) Name = calls::GetAreaName(Number);
        lines_.LineCallerName[at] = Name;
        lines_.LineMatched[at] = match.matched;
        lines_.LineRecordNo[at] = match.recordNo;
        lines_.LineAddress[at] = match.address;
    }
    std::string wavePath;
    if (PhonebookAndBlocking(CoLine, Number, InOut, FromNet, match, wavePath)) return;

    SendNet(origin, "RECEIVED", lan::JoinFields({lineText, Number, Name, TimeOfCall, lines_.LineAddress[at], InOut}));

    if (LIB::IsAllDigits(Number)) Number = calls::TrimBlanks(LIB::MaskTel(Number, InOut));
    lines_.LineRowTime[at] = calls::RowTimeText(now, TimeOfCall);
    lines_.LineStartDate[at] = calls::FormatCallDate(now);
    if (incoming || options_.ShowAllCalls) AddCallerRow({lineText, Name, Number, lines_.LineRowTime[at], InOut, " ", "", ""}, true);
    grid1->SetCell(CoLine - 1, 1, Name);
    grid1->SetCell(CoLine - 1, 2, Number);
    grid1->setRowHidden(CoLine - 1, false);
    CheckAllLinesBusy();
    if (settings_->NewContact && settings_->UseOutLook && !match.matched && seams_.AddNewContact)
        seams_.AddNewContact(*this, LIB::DigitsOnly(Number), Name);

    // A pop-up names a contact, and shows an address, only for a caller
    // that matched, here or, for a client that keeps the server's lookup,
    // on the server; an address that came with a LAN call alone is no
    // match where this PC looked the caller up itself.
    const CallAlert alert{lineText, Number, Name, calls::AlertStamp(now, TimeOfCall), InOut, wavePath,
                          match.popped, match.matched && match.noNotify};
    if (!incoming) return;
    ShowBalloon(CoLine, Name, Number);
    const std::string popupAddress = match.matched ? match.address : serverLookup ? lines_.LineAddress[at] : "";
    ShowPopup({lineText, Name, Number, popupAddress, match.matched, 0});
    if (options_.PopToTop) RestoreFromTray();
    if (settings_->Read(keys::PopTimeMatters) == 1) SendTimeMattersDDE(LIB::DigitsOnly(alert.number), alert.name);
    emit AlertDispatchRequested(alert);
}

}  // namespace mainwindow
