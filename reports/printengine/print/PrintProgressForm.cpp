/*
 * Shows a frameless fixed window with a shaded bar widget inside a sunken frame. SetProgress
 * widens the bar to a share of the frame's width. Each showing centres the window over its parent.
 * It then queues one PrintDocument call on the active document for after the show is done, guarded
 * by a per-showing flag.
 */
#include "reports/printengine/print/PrintProgressForm.h"

#include "reports/printengine/Declares.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/RecordedDocument.h"
#include "reports/printengine/print/TwipsLayout.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

using TwipsLayout::PlaceTwips;
using TwipsLayout::Px;

PrintProgressForm::PrintProgressForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Printing");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // 3792 × 1500 twips is 253 × 100 px.
    setFixedSize(Px(3792), Px(1500));
    Label1 = new QLabel("Printing in Progress...", this);
    Label1->setAlignment(Qt::AlignCenter);
    ProgressBarFrame = new QFrame(this);
    static_cast<QFrame*>(ProgressBarFrame)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(ProgressBarFrame)->setFrameShadow(QFrame::Sunken);
    PlaceTwips(ProgressBarFrame, 330, 870, 3105, 315);
    ProgressBar = new QWidget(ProgressBarFrame);
    ProgressBar->setAutoFillBackground(true);
    QPalette shadow = ProgressBar->palette();
    shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
    ProgressBar->setPalette(shadow);
    // The bar starts with no width and is 285 twips (19 px) high, inside the 315-twip frame.
    ProgressBar->setGeometry(0, 0, 0, Px(285));
    SubLib::SetFormFont(this);
    // The label stands centred over the bar, its whole text shown.
    Label1->adjustSize();
    Label1->move((width() - Label1->width()) / 2, Px(330));
    VP = Declares::ActivePrinter;
    SetProgress(0);
}

int PrintProgressForm::frameWidth() const { return ProgressBarFrame->width(); }
int PrintProgressForm::barWidth() const { return ProgressBar->width(); }

void PrintProgressForm::SetProgress(double fraction) {
    // Example: a frame of 3105 twips is 207 px, and half of that, 103.5, rounds to 104. Fractions
    // outside 0..1 are clamped.
    const int width = static_cast<int>(std::lround(frameWidth() * std::clamp(fraction, 0.0, 1.0)));
    // Resizes only on a real change, so repeated equal fractions cause no relayout.
    if (width != ProgressBar->width()) ProgressBar->resize(width, ProgressBar->height());
}

void PrintProgressForm::paintEvent(QPaintEvent*) {
    // The window has no frame of its own: a 2-pixel line outlines it.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    // The 2-pixel pen is centred on its path, so the rectangle is inset by 1 to keep the whole
    // line inside the window.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void PrintProgressForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (parentWidget() != nullptr)
        move(parentWidget()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    // One print per showing: later activations (a box closed over the
    // window, another window raised) start nothing.
    startedThisShow_ = false;
    // A zero-delay timer lets showEvent return and the window appear before the print call runs
    // from the event loop.
    QTimer::singleShot(0, this, [this] {
        // If the window was hidden before the timer fired, or there is no document, nothing is
        // printed.
        if (startedThisShow_ || !isVisible() || VP == nullptr) return;
        startedThisShow_ = true;
        VP->PrintDocument();
    });
}
