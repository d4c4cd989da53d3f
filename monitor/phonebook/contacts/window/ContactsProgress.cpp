/*
 * Shows the contacts index's reading progress in a status-bar panel and puts the panel's earlier
 * text back afterwards. A named timer on the window polls the reading source; Show saves the panel
 * text the first time it replaces it, and Done restores it once the source reports no reading.
 */
#include "monitor/phonebook/contacts/window/ContactsProgress.h"

#include "monitor/phonebook/contacts/OutlookCode.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace contactswindow {
namespace {

constexpr int kFollowMs = 250;
constexpr const char* kReading = " Reading Contacts...";

bool ShowsReading(const ReadingPanel& panel) { return panel.text().rfind(kReading, 0) == 0; }

// The panel's text before the reading, put back after it.
std::string& Before() {
    // One saved text shared by every panel and window.
    static std::string text;
    return text;
}

void Show(const ReadingPanel& panel, const contacts::IndexProgress& progress) {
    // Saved only while no reading is shown, so later updates never overwrite the original with a
    // percentage.
    if (!ShowsReading(panel)) Before() = panel.text();
    panel.setText(ReadingText(progress));
}

void Done(const ReadingPanel& panel) {
    if (ShowsReading(panel)) panel.setText(Before());
}

}  // namespace

std::string ReadingText(const contacts::IndexProgress& progress) {
    // Done 2 of total 5 gives 40; a total of 0 gives 0, and more done than total stays at 100.
    const std::uint64_t percent = progress.total == 0 ? 0 : std::min<std::uint64_t>(progress.done * 100 / progress.total, 100);
    return std::string(kReading) + " " + std::to_string(percent) + "%";
}

ReadingSource IndexReading() {
    return [] { return OutlookCode::Index().Progress(); };
}

void FollowReading(const ReadingPanel& panel, ReadingSource source) {
    auto* timer = panel.window->findChild<QTimer*>("ContactsReading");
    if (!timer) {
        timer = new QTimer(panel.window);
        timer->setObjectName("ContactsReading");
        timer->start(kFollowMs);
    }
    // Dropping the earlier timeout connections keeps one follower per window, the latest source
    // replacing the old.
    QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(timer, &QTimer::timeout, panel.window, [panel, source = std::move(source)] {
        const contacts::IndexProgress progress = source();
        if (progress.reading) Show(panel, progress);
        else Done(panel);
    });
}

void ShowReadingNow(const ReadingPanel& panel, const contacts::IndexProgress& progress) {
    Show(panel, progress);
    // repaint() paints at once, as the event loop is not running while a lookup waits.
    panel.window->statusBar()->repaint();
}

}  // namespace contactswindow
