#include "monitor/phonebook/contacts/window/ContactsProgress.h"

#include "monitor/mainwindow/fMain.h"
#include "monitor/phonebook/contacts/OutlookCode.h"

#include <QStatusBar>
#include <QTimer>

namespace contactswindow {
namespace {

constexpr int kFollowMs = 250;
constexpr const char* kReading = " Reading Contacts...";

bool ShowsReading(const mainwindow::fMain& main) { return main.PanelText(1).rfind(kReading, 0) == 0; }

// The panel's text before the reading, put back after it.
std::string& Before() {
    static std::string text;
    return text;
}

void Show(mainwindow::fMain& main, const contacts::IndexProgress& progress) {
    if (!ShowsReading(main)) Before() = main.PanelText(1);
    main.SetPanelText(1, ReadingText(progress));
}

void Done(mainwindow::fMain& main) {
    if (ShowsReading(main)) main.SetPanelText(1, Before());
}

}  // namespace

std::string ReadingText(const contacts::IndexProgress& progress) {
    const std::uint64_t percent = progress.total == 0 ? 0 : std::min<std::uint64_t>(progress.done * 100 / progress.total, 100);
    return std::string(kReading) + " " + std::to_string(percent) + "%";
}

ReadingSource IndexReading() {
    return [] { return OutlookCode::Index().Progress(); };
}

void FollowReading(mainwindow::fMain& main, ReadingSource source) {
    auto* timer = main.findChild<QTimer*>("ContactsReading");
    if (!timer) {
        timer = new QTimer(&main);
        timer->setObjectName("ContactsReading");
        timer->start(kFollowMs);
    }
    QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(timer, &QTimer::timeout, &main, [&main, source = std::move(source)] {
        const contacts::IndexProgress progress = source();
        if (progress.reading) Show(main, progress);
        else Done(main);
    });
}

void ShowReadingNow(mainwindow::fMain& main, const contacts::IndexProgress& progress) {
    Show(main, progress);
    main.statusBar()->repaint();
}

}  // namespace contactswindow
