#include "monitor/notify/settings/window/LcdColourSample.h"

#include "monitor/mainwindow/clsGradient.h"

#include <QPainter>

namespace settingsdialog {

LcdColourSample::LcdColourSample(const clsGradient& painter, QWidget* parent) : QWidget(parent), painter_(painter) {
    setMinimumSize(40, 18);
}

void LcdColourSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A failed painting leaves the sample as it was; nothing to report.
    painter_.Draw(painter, size());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace settingsdialog
