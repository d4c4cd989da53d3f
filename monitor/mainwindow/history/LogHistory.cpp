#include "monitor/mainwindow/history/LogHistory.h"

#include "monitor/core/history/HistoryScan.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/CallerListView.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/Clock.h"

#include <QSortFilterProxyModel>
#include <QStatusBar>

#include <sys/stat.h>

namespace historywindow {

namespace keys = settings::keys;
using mainwindow::CallerRow;

namespace {

// The scan's rows made the list's own as they come: one set of texts a
// row, room made for them all at once.
class ListRows final : public history::HistorySink {
public:
    void Period(std::int64_t bytes) override {
        // A logged call takes a little over 100 bytes.
        rows.reserve(static_cast<std::size_t>(bytes / 100 + 1));
    }
    void Row(const history::HistoryRowView& v) override {
        // Made in place: a row moved into the list would be written twice.
        CallerRow& row = rows.emplace_back();
        history::AssignRow(row, v);
        mainwindow::NoteCallerRow(row);
    }

    std::vector<CallerRow> rows;
};

}  // namespace

void LogHistory(mainwindow::fMain& window) {
    const int days = window.Settings().Read(keys::ScrollBack);
    if (days == 0) return;
    struct stat st {};
    if (window.Files().CallLogPath.empty() || ::stat(window.Files().CallLogPath.c_str(), &st) != 0) {
        window.SetPanelText(1, "Cannot Connect To Call Logs");
        return;
    }
    if (st.st_size <= 49) return;

    QWidget* list = window.Controls().ListView1;
    list->setUpdatesEnabled(false);
    window.Controls().Calls->Clear();
    modMain::SetStatusText(window.PanelText(1));
    window.SetPanelText(1, " Retrieving Logged Calls...");
    window.statusBar()->repaint();

    const platform::LocalDateTime today = platform::clock().Now();
    CalendarDate firstDay{100, 1, 1};
    try {
        firstDay = DateSerial(today.year, today.month, today.day - (days - 1));
    } catch (const RuntimeError&) {
        // More days than the calendar holds: the whole log.
    }
    ListRows rows;
    history::ScanHistory(window.Files().CallLogPath, firstDay, window.Options().ShowAllCalls, rows);
    window.FillCallerList(std::move(rows.rows));
    list->setUpdatesEnabled(true);
    window.Controls().ListView1->viewport()->update();
    window.SetPanelText(1, modMain::GetStatusText());
}

}  // namespace historywindow
