#pragma once
// Helpers of the printing tests: documents recorded with known positions,
// and a way to act on a modal window once it is shown.
#include "reports/printengine/TavelPrinter.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

namespace printtest {

// pages pages of an inch document: on each page a title at (1, 1), a rule,
// and "Row n" lines at X 1.5 from Y 1.5 every 0.25 in.
inline void RecordPages(TavelPrinter& engine, int pages, int rows = 3, const std::string& title = "Calls") {
    engine.BeginDoc();
    engine.SetScaleMode(5);
    engine.SetOrientation(1);
    engine.SetTitle(title);
    for (int page = 1; page <= pages; ++page) {
        engine.SetFont("Arial", 12, 1);
        engine.Y = 1;
        engine.TextOut(1, "Page " + std::to_string(page) + " title");
        engine.LineOut(1, 1.3, 7.5, 1.3);
        engine.SetFont("Arial", 9, 0);
        for (int row = 1; row <= rows; ++row) {
            engine.Y = 1.25 + 0.25 * row;
            engine.TextOut(1.5, "Row " + std::to_string(row) + " of page " + std::to_string(page));
        }
        if (page < pages) engine.NewPage();
    }
    engine.EndDoc();
}

// Runs act on the first visible top-level widget of type W as soon as one
// is shown (a modal dialog's exec has started), once.
template <typename W>
void WhenShown(std::function<void(W&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* wanted = qobject_cast<W*>(w); wanted != nullptr && wanted->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*wanted);
                return;
            }
        }
    });
    timer->start();
}

}  // namespace printtest
