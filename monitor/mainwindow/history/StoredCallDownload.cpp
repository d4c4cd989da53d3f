#include "monitor/mainwindow/history/StoredCallDownload.h"

#include "common/DataFolders.h"
#include "common/HardwareModel.h"
#include "monitor/core/calls/LcdTexts.h"
#include "monitor/core/history/LoggedCalls.h"
#include "monitor/core/history/StoredCalls.h"
#include "monitor/mainwindow/history/LogHistory.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/NowText.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/AppendFile.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QStatusBar>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <optional>

namespace historywindow {

namespace keys = settings::keys;
using mainwindow::fMain;

namespace {

// The log's lines of the days asked for. A log that cannot be read is
// asked about: Retry reads it again, else every stored call is written (a
// call twice in the log rather than none).
history::LogLinesResult LogLinesBetween(const std::string& path, CalendarDate from, CalendarDate to,
                                         const std::optional<history::EraseMoment>& since) {
    for (;;) {
        history::LogLinesResult read = history::ReadLogLinesBetween(path, from, to, since);
        // A log not made yet holds no call.
        if (read.error == 0 || read.error == ENOENT) return read;
        const std::string text = "Error " + std::to_string(read.error) + ": " + std::strerror(read.error) +
                                 "\r\nin Form fMain procedure LastDate.\r\nThe error occured at line: 0\r\n" +
                                 modMain::NowText();
        if (platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error") !=
            platform::Answer::Retry)
            return {};
    }
}

// Where the moment of the unit's last erase is kept, across runs.
std::string EraseMomentPath() { return DataFolders::DataPath() + "/UnitErased.txt"; }

history::StoredCallLookup Lookup(fMain& window) {
    history::StoredCallLookup lookup;
    lookup.phonebook = &window.Db();
    lookup.useOutlook = window.Settings().UseOutLook;
    lookup.addNewContacts = window.Settings().ReadFlag(keys::AddNewStoredContact);
    lookup.outlookContact = [&window](const std::string& number) -> std::string {
        calls::CallerMatch match;
        const auto& contact = window.Seams().OutlookContact;
        return contact ? contact(number, "Search", 0, match) : "";
    };
    lookup.addNewContact = [&window](const std::string& number, const std::string& name) {
        if (window.Seams().AddNewContact) window.Seams().AddNewContact(window, number, name);
    };
    return lookup;
}

// since: the unit's last erase, for records that answer a download asked
// since it; the rest of one asked before it (a unit that paused in it) may
// hold calls logged before the erase.
history::StoredCallOptions Options(fMain& window, bool viewOnly, const std::optional<history::EraseMoment>& since) {
    history::StoredCallOptions options;
    options.model = window.Unit().DrolmHardware;
    options.is2802 = window.Driver() && window.Driver()->Is2802();
    options.viewOnly = viewOnly;
    // The log as it is now, with the calls logged while the unit sent its
    // memory: a unit that keeps every call has some of them among its own.
    // Of the log's lines only those written since the unit was last erased
    // can be calls it still holds: a caller's next try is no call of the
    // day before that the log holds already.
    const std::string path = window.Files().CallLogPath;
    if (!viewOnly && !path.empty()) {
        options.loggedBetween = [path, since](CalendarDate from, CalendarDate to) {
            return LogLinesBetween(path, from, to, since);
        };
    }
    options.abandonedOutDial = window.Options().AbandonedOutDial;
    const settings::AppSettings& s = window.Settings();
    options.numbers = {s.Filter, s.DialPrefix, s.IniPath(), window.Location().LocaleCountry, window.Location().LocalAreaCode};
    options.today = platform::clock().Now();
    return options;
}

void ShowRows(fMain& window, const std::vector<history::StoredCallEntry>& entries) {
    std::vector<mainwindow::CallerRow> rows;
    rows.reserve(entries.size());
    for (const history::StoredCallEntry& e : entries) {
        rows.push_back({e.line, e.name, e.number, e.dateTime, e.type, e.duration, e.answered, e.rings});
        mainwindow::NoteCallerRow(rows.back());
    }
    window.Controls().Calls->AppendRows(std::move(rows));
}

}  // namespace

StoredCallDownload::StoredCallDownload(fMain& window)
    : QObject(&window), window_(window), eraseSettle_(new QTimer(this)) {
    setObjectName("StoredCallDownload");
    eraseSettle_->setSingleShot(true);
    eraseSettle_->setInterval(kEraseSettleMs);
    connect(eraseSettle_, &QTimer::timeout, this, [this] { ReadToConfirm(); });
}

StoredCallDownload& StoredCallDownload::Of(fMain& window) {
    if (auto* state = window.findChild<StoredCallDownload*>("StoredCallDownload", Qt::FindDirectChildrenOnly))
        return *state;
    return *new StoredCallDownload(window);
}

bool StoredCallDownload::DownloadStoredCalls(bool viewOnly) {
    const bool ethernetUnit = window_.Unit().IsEthernet && hardware::AbilitiesOf(window_.Unit().DrolmHardware).storedCallsOverEthernet;
    const bool serialUnit = !window_.Unit().IsEthernet && window_.Settings().DrolmAttached && window_.Settings().DrolmPort != 0;
    devices::UnitDriver* driver = window_.Driver();
    if ((!ethernetUnit && !serialUnit) || driver == nullptr) return false;
    DownloadViewOnly = viewOnly;
    session_ = viewOnly ? Session::ViewOnly : Session::Processing;
    listed_ = false;
    confirming_ = false;
    confirmingReads_ = 0;
    eraseSettle_->stop();
    readSoFar_.clear();
    window_.SetPanelText(1, "Downloading Calls From Hardware");
    window_.statusBar()->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A serial port that is not open only says so: no records will come.
    const bool answers = driver->IsEthernet() || driver->PortOpen();
    driver->Download();
    return answers;
}

void StoredCallDownload::CallLogs(std::string& logArray) {
    if (LogDebugging) emit DebugRecords(logArray);
    if (!logArray.empty()) {
        ProcessStoredCalls(logArray);
        return;
    }
    DownloadViewOnly = false;
    // A unit that sent calls before and nothing now has not answered yet:
    // its records may come late, or the unit is read again.
    if (confirming_) {
        AwaitEraseSettle();
        return;
    }
    LogHistory(window_);
}

void StoredCallDownload::ProcessStoredCalls(std::string& logArray) {
    // The rest of a view-only download lists its calls too.
    const bool viewOnly = DownloadViewOnly || session_ == Session::ViewOnly;
    if (!viewOnly) readSoFar_ += logArray;
    const std::string& records = viewOnly ? logArray : readSoFar_;
    // Lines of this PC that wait for the log (another PC's rewrite holds
    // it) are calls the log does not show yet: matched now, the unit's
    // copies of them would be written a second time. The unit keeps its
    // calls, and is read again once the log has taken them.
    if (!viewOnly && platform::AppendsWaiting() > 0) {
        confirming_ = false;
        DownloadViewOnly = false;
        QApplication::restoreOverrideCursor();
        if (session_ == Session::Processing) AwaitEraseSettle();
        return;
    }
    const std::string path = window_.Files().CallLogPath;
    const std::optional<history::EraseMoment> since =
        session_ == Session::Processing && !path.empty() ? history::ReadEraseMoment(EraseMomentPath(), path)
                                                         : std::nullopt;
    const history::StoredCallOptions options = Options(window_, viewOnly, since);
    if (viewOnly && !listed_) {
        window_.ClearCallerList();
        listed_ = true;
    }
    // A PC that shares another PC's log writes none of its own.
    const bool writeLog = !viewOnly && (!window_.Unit().IsEthernet || window_.Files().WriteOwnLog) && !path.empty();
    history::StoredCallLookup lookup = Lookup(window_);
    const std::vector<history::StoredCallEntry> entries = history::TakeStoredCalls(records, options, lookup);

    std::size_t written = 0;
    if (viewOnly) {
        ShowRows(window_, entries);
    } else if (writeLog) {
        std::vector<std::string> lines;
        for (const history::StoredCallEntry& e : entries) {
            // The line a client guessed of the call from what it heard
            // gives way to the unit's; a log that no longer holds it gets
            // the unit's line appended.
            const bool replaced = !e.replaces.empty() && since &&
                                  history::ReplaceLoggedLine(path, e.replaces, e.logLine.Text(), since->size).written;
            if (replaced || window_.LogCallLine(e.logLine).written) {
                ++written;
                lines.push_back(e.logLine.Text());
            }
        }
        if (LogDebugging) emit DebugLinesWritten(lines, entries.size());
    }

    window_.AdjustForScrollBars();
    QApplication::restoreOverrideCursor();
    // A read that confirms a download and brings nothing new leaves the list.
    const bool unchanged = confirming_ && entries.empty();
    if (viewOnly ? window_.Controls().Calls->Count() == 0 : !LogDebugging && !unchanged) LogHistory(window_);
    LogDebugging = false;
    if (!viewOnly) {
        // The unit forgets its calls only once the log holds every one.
        if (written != entries.size()) {
            ReportCallsKept(written, entries.size());
            eraseSettle_->stop();
            session_ = Session::None;
        } else if (session_ == Session::Processing) {
            ConfirmOrReadAgain(!entries.empty());
        }
    }
    DownloadViewOnly = false;
}

void StoredCallDownload::ConfirmOrReadAgain(bool newCalls) {
    const bool confirmed = confirming_;
    confirming_ = false;
    devices::UnitDriver* driver = window_.Driver();
    // A program that is ending erases nothing: the unit's OK would come
    // after its end, so the moment of the erase could not be kept, and the
    // next start would take the unit's later calls for the lines of calls
    // the erase removed. The unit keeps its calls for that start.
    if (window_.Closing()) {
        session_ = Session::None;
        return;
    }
    if (!confirmed || newCalls || driver == nullptr) {
        AwaitEraseSettle();
        return;
    }
    if (driver->UnseenCallEnds() != unseenEndsAtRead_) {
        // Once the driver has ended the read that came.
        QTimer::singleShot(0, this, [this] { ReadToConfirm(); });
        return;
    }
    session_ = Session::None;
    // The log holds every call the unit keeps: once the unit confirms its
    // erase, none of the log's lines so far can be one it still holds.
    const std::string path = window_.Files().CallLogPath;
    if (!path.empty()) {
        const history::EraseMoment moment = history::LogEnd(path);
        const std::uint64_t confirmed = driver->ErasesConfirmed();
        auto* watch = new QTimer(this);
        const std::int64_t until = platform::clock().TickMs() + kEraseConfirmMs;
        const auto check = [this, watch, path, moment, confirmed, until] {
            devices::UnitDriver* unit = window_.Driver();
            if (unit != nullptr && unit->ErasesConfirmed() != confirmed)
                history::KeepEraseMoment(EraseMomentPath(), path, moment);
            else if (unit != nullptr && platform::clock().TickMs() < until)
                return;
            watch->deleteLater();
            watch->stop();
        };
        connect(watch, &QTimer::timeout, this, check);
        // A program told to end waits for the unit's answer to its erase
        // (UnloadMustWait), and may unload before the next look.
        connect(&window_, &fMain::UnloadStarted, watch, check);
        watch->start(200);
    }
    driver->ClearMem();
}

void StoredCallDownload::AwaitEraseSettle() { eraseSettle_->start(); }

void StoredCallDownload::ReadToConfirm() {
    devices::UnitDriver* driver = window_.Driver();
    if (session_ != Session::Processing || driver == nullptr || window_.Closing()) return;
    if (platform::AppendsWaiting() > 0) {
        AwaitEraseSettle();
        return;
    }
    if (++confirmingReads_ > kMostConfirmingReads) {
        session_ = Session::None;
        modMain::WriteDeviceLog("Stored Calls Kept In Unit: " + std::to_string(kMostConfirmingReads) +
                                    " reads of the unit did not confirm its download",
                                true);
        return;
    }
    confirming_ = true;
    unseenEndsAtRead_ = driver->UnseenCallEnds();
    readSoFar_.clear();
    driver->Download();
}

void StoredCallDownload::ReportCallsKept(std::size_t written, std::size_t taken) {
    modMain::WriteDeviceLog(std::string(kCallsKept) + " (" + std::to_string(written) + " of " +
                                std::to_string(taken) + " calls written to " + window_.Files().CallLogPath + ")",
                            true);
    // The driver shows its own status once this handler returns.
    QTimer::singleShot(0, &window_, [&window = window_] {
        modMain::SetStatusText(kCallsKept);
        window.SetPanelText(1, kCallsKept);
    });
}

void StoredCallDownload::LoadCallsAtStartup() {
    // A unit that keeps no calls has none to download.
    const hardware::ModelAbilities& can = hardware::AbilitiesOf(window_.Unit().DrolmHardware);
    const bool keepsNone = !can.storedCalls && can.family != hardware::RecordFamily::None;
    if (keepsNone || (!window_.Unit().IsEthernet && window_.Settings().DrolmPort <= 0)) {
        LogHistory(window_);
        return;
    }
    // A download this PC cannot make leaves the history to show.
    if (window_.Settings().Read(keys::DownLoad) != 0 && DownloadStoredCalls(false)) return;
    LogHistory(window_);
}

}  // namespace historywindow
