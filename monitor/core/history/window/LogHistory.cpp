/*
 * Fills the main window's caller list from the call log for the last ScrollBack days. It checks
 * the log can be found, stops list updates, clears the calls, saves the panel text and shows a
 * progress message, then scans the log from the first day, converts the rows and restores the
 * saved panel text.
 */
#include "monitor/core/history/window/LogHistory.h"

#include "monitor/core/history/HistoryScan.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/core/mainwindow/CallerListModel.h"
#include "monitor/core/mainwindow/CallerListView.h"
#include "monitor/core/mainwindow/fMain.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/Clock.h"

#include <QSortFilterProxyModel>
#include <QStatusBar>

#include <sys/stat.h>

namespace historywindow {

namespace keys = settings::keys;
using mainwindow::CallerRow;

namespace {

// What the list needs, in the list's own rows.
std::vector<CallerRow> ListRows(std::vector<history::HistoryRow>&& rows) {
    std::vector<CallerRow> out;
    out.reserve(rows.size());
    for (history::HistoryRow& r : rows) {
        out.push_back({std::move(r.line), std::move(r.name), std::move(r.number), std::move(r.dateTime),
                       std::move(r.type), std::move(r.duration), std::move(r.answered), std::move(r.ring)});
        // Each row is passed to NoteCallerRow as it joins the list.
        mainwindow::NoteCallerRow(out.back());
    }
    return out;
}

}  // namespace

void LogHistory(mainwindow::fMain& window) {
    const int days = window.Settings->Read(keys::ScrollBack);
    // A ScrollBack of 0 shows no history and leaves the list as it was.
    if (days == 0) return;
    struct stat st {};
    if (window.CallLogPath.empty() || ::stat(window.CallLogPath.c_str(), &st) != 0) {
        window.SetPanelText(1, "Cannot Connect To Call Logs");
        return;
    }
    // A log of 49 bytes or fewer is skipped without clearing the list.
    if (st.st_size <= 49) return;

    QWidget* list = window.ListView1;
    list->setUpdatesEnabled(false);
    window.Calls->Clear();
    // Saved here so the panel gets it back once the scan ends.
    modMain::SetStatusText(window.PanelText(1));
    window.SetPanelText(1, " Retrieving Logged Calls...");
    // Repainted now so the message shows before the scan takes the thread.
    window.statusBar()->repaint();

    const platform::LocalDateTime today = platform::clock().Now();
    CalendarDate firstDay{100, 1, 1};
    try {
        // days = 1 starts at today, days = 7 six days before; a day DateSerial cannot give keeps
        // the starting value, so the whole log is read.
        firstDay = DateSerial(today.year, today.month, today.day - (days - 1));
    } catch (const RuntimeError&) {
        // More days than the calendar holds: the whole log.
    }
    history::HistoryScan scan = history::ScanHistory(window.CallLogPath, firstDay, window.ShowAllCalls);
    window.FillCallerList(ListRows(std::move(scan.rows)));
    list->setUpdatesEnabled(true);
    window.ListView1->viewport()->update();
    window.SetPanelText(1, modMain::GetStatusText());
}

}  // namespace historywindow
