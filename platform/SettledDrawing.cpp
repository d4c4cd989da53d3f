#include "platform/SettledDrawing.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace platform {

namespace {

// Posted below the window's own drawing, so that it is handled once the
// drawing of the same pass of the event loop has been flushed.
const QEvent::Type kSettleEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class Settler final : public QObject {
public:
    explicit Settler(QWidget* viewport) : QObject(viewport), viewport_(viewport) { viewport->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == viewport_ && event->type() == QEvent::Paint) Note(static_cast<QPaintEvent*>(event)->region());
        return false;
    }

    bool event(QEvent* event) override {
        if (event->type() != kSettleEvent) return QObject::event(event);
        Settle();
        return true;
    }

private:
    void Note(const QRegion& region) {
        if (drawn_.isEmpty()) QCoreApplication::postEvent(this, new QEvent(kSettleEvent), Qt::LowEventPriority - 1);
        drawn_ += region.translated(viewport_->mapTo(viewport_->window(), QPoint()));
    }

    void Settle() {
        const QRegion drawn = drawn_;
        drawn_ = QRegion();
        QWidget* window = viewport_->window();
        QBackingStore* store = window->backingStore();
        if (!store || drawn.isEmpty() || window->testAttribute(Qt::WA_TranslucentBackground)) return;
        // A pixel of the window's frame the view never covers (the menu bar's
        // corner in the main window): it makes the wait happen now. Its
        // picture in memory is never scrolled, so it stays as it was.
        const QRect spot(0, 0, 1, 1);
        if (QRect(viewport_->mapTo(window, QPoint()), viewport_->size()).intersects(spot)) return;
        // Scrolling by nothing hands the rows (and the spot) over to the
        // server's copy; a drawing of the spot that draws nothing is where
        // the backing store waits for the server to have read them.
        store->scroll(drawn + spot, 0, 0);
        store->beginPaint(spot);
        store->endPaint();
    }

    QWidget* viewport_;
    QRegion drawn_;
};

}  // namespace

void SettleDrawingOf(QWidget* viewport) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) new Settler(viewport);
}

}  // namespace platform
