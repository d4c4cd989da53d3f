#include "monitor/mainwindow/ListScrollBar.h"

#include <QPaintEvent>
#include <QRegion>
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
            Redraw(CurrentLook());
        },
        Qt::QueuedConnection);
}

QRegion ListScrollBar::Changed(const Look& now) const {
    // The groove and the arrows stay as they were while only the slider
    // moves: where it was and where it is now, with the rim the style
    // draws around it, is what changes; and a drawing that small is not
    // split over other threads to fill it.
    const bool sameEnds = now.atMinimum == drawn_.atMinimum && now.atMaximum == drawn_.atMaximum;
    if (!sameEnds || drawn_.slider.isEmpty()) return rect();
    constexpr int kRim = 2;
    const QRegion both = QRegion(drawn_.slider.adjusted(-kRim, -kRim, kRim, kRim)) + now.slider.adjusted(-kRim, -kRim, kRim, kRim);
    return both & rect();
}

void ListScrollBar::Redraw(const Look& now) {
    if (now != drawn_) update(Changed(now));
}

void ListScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    // A drawing that left out part of what changed (one asked for by
    // something else) keeps the look drawn before it, and draws again.
    const Look now = CurrentLook();
    if ((Changed(now) - event->region()).isEmpty()) drawn_ = now;
    else Redraw(now);
}

}  // namespace mainwindow
