#include "monitor/core/mainwindow/ListScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace mainwindow {

ListScrollBar::ListScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

ListScrollBar::Look ListScrollBar::CurrentLook() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

void ListScrollBar::sliderChange(SliderChange change) {
    if (change != SliderRangeChange && change != SliderValueChange) {
        QScrollBar::sliderChange(change);
        return;
    }
    // A row added at the end grows the range first and moves the value
    // after it: the look is compared once both are done, before drawing.
    if (lookCheckPosted_) return;
    lookCheckPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            lookCheckPosted_ = false;
            if (CurrentLook() != drawn_) update();
        },
        Qt::QueuedConnection);
}

void ListScrollBar::paintEvent(QPaintEvent* event) {
    drawn_ = CurrentLook();
    QScrollBar::paintEvent(event);
}

}  // namespace mainwindow
