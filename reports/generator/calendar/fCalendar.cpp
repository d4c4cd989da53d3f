/*
 * A frameless modal dialog with two arrow labels, a month caption and a MonthGrid. GetDate builds
 * one on the stack, seeds it with SetDate and runs it. Every move goes through Move and SetDate,
 * which keeps the grid and caption in step and refuses years outside 100 to 9999. Key presses
 * reach HandleKey both directly and from the grid through the event filter, which also takes mouse
 * presses on the arrows and grid. AcceptDate sets Accepted, which GetDate reads after exec
 * returns.
 */
#include "reports/generator/calendar/fCalendar.h"

#include "reports/generator/calendar/MonthGrid.h"
#include "reports/printengine/SubLib.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// Design places in pixels (15 twips each).
constexpr int kArrowWidth = 25;
constexpr int kLabelTop = 8;
constexpr int kLabelHeight = 17;
constexpr int kMonthWidth = 105;
constexpr int kGridLeft = 8;
constexpr int kGridTop = 24;
constexpr int kClientWidth = 154;
constexpr int kClientHeight = 113;
constexpr int kDesignCellWidth = 19;
constexpr int kDesignCellHeight = 13;

// A left- or right-pointing triangle the size of a 12-point glyph.
QPixmap Triangle(bool pointsLeft) {
    const int side = 16;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QPolygonF left{QPointF(5, 8), QPointF(10, 3), QPointF(10, 13)};
    const QPolygonF right{QPointF(11, 8), QPointF(6, 3), QPointF(6, 13)};
    painter.drawPolygon(pointsLeft ? left : right);
    return picture;
}

QString MonthCaption(const CalendarDate& date) {
    return QLocale().monthName(date.month, QLocale::LongFormat) + " " + QString::number(date.year);
}

}  // namespace

fCalendar::fCalendar(QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The dialog lives on GetDate's stack, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    lblPrev = new QLabel(this);
    lblMonth = new QLabel(this);
    lblNext = new QLabel(this);
    picMonth = new MonthGrid(this);
    for (QLabel* label : {lblPrev, lblMonth, lblNext}) label->setAlignment(Qt::AlignCenter);
    QFont bold = lblMonth->font();
    bold.setBold(true);
    lblMonth->setFont(bold);
    // The filter sees mouse events on the arrows and the grid, and the grid's key presses.
    for (QWidget* w : {static_cast<QWidget*>(lblPrev), static_cast<QWidget*>(lblNext),
                       static_cast<QWidget*>(picMonth)})
        w->installEventFilter(this);
    Form_Load();
}

void fCalendar::Form_Load() {
    SubLib::SetFormFont(this);
    QFont bold = font();
    bold.setBold(true);
    // Bold is derived again from the form's font after SetFormFont, so the caption follows the
    // window font and stays bold.
    lblMonth->setFont(bold);
    // The arrows are pictures, so the window font leaves them alone.
    lblPrev->setPixmap(Triangle(true));
    lblNext->setPixmap(Triangle(false));
    Accepted = false;
    // Selecting the same date again only repaints the grid in the new font.
    picMonth->SetSelectedDate(picMonth->selectedDate());
    LayOut();
}

void fCalendar::LayOut() {
    picMonth->SizeCells(kDesignCellWidth, kDesignCellHeight);
    // The month caption is as wide as the longest month name needs, so
    // the window keeps its size from month to month.
    const QFontMetrics metrics(lblMonth->font());
    int monthWidth = kMonthWidth;
    for (int m = 1; m <= 12; ++m)
        monthWidth = std::max(monthWidth, metrics.horizontalAdvance(MonthCaption({2000, m, 1})) + 6);
    const int labelHeight = std::max(kLabelHeight, metrics.height() + 2);
    // While the font fits the design cells, the grid is 134 by 79, so the width stays 154, and the
    // height of 24 + 79 + 8 = 111 is raised to 113.
    const int width = std::max({kClientWidth, 2 * kArrowWidth + monthWidth,
                                picMonth->width() + 2 * kGridLeft});
    lblPrev->setGeometry(0, kLabelTop, kArrowWidth, labelHeight);
    lblNext->setGeometry(width - kArrowWidth, kLabelTop, kArrowWidth, labelHeight);
    // The caption fills the room between the arrows, its text centred.
    lblMonth->setGeometry(kArrowWidth, kLabelTop, width - 2 * kArrowWidth, labelHeight);
    const int gridTop = std::max(kGridTop, kLabelTop + labelHeight);
    picMonth->move((width - picMonth->width()) / 2, gridTop);
    const int height = std::max(kClientHeight, gridTop + picMonth->height() + kGridLeft);
    setFixedSize(width, height);
}

bool fCalendar::GetDate(CalendarDate& date, QWidget* owner) {
    fCalendar calendar(owner);
    calendar.SetDate(date);
    calendar.exec();
    if (calendar.Accepted) date = calendar.SelectedDate();
    return calendar.Accepted;
}

const CalendarDate& fCalendar::SelectedDate() const { return picMonth->selectedDate(); }

void fCalendar::SetDate(const CalendarDate& date) {
    if (date.year < 100 || date.year > 9999) return;
    picMonth->SetSelectedDate(date);
    lblMonth->setText(MonthCaption(date));
}

void fCalendar::Move(CalendarDate (*step)(const CalendarDate&, int), int amount) {
    try {
        // SetDate drops a result outside the years 100 to 9999, so the calendar stays put there as
        // well.
        SetDate(step(SelectedDate(), amount));
    } catch (const RuntimeError&) {
        // Beyond the dates the calendar knows: stay where it is.
    }
}

void fCalendar::AcceptDate() {
    Accepted = true;
    accept();
}

// Returns whether the key was taken; Enter and Escape are handled here rather than by QDialog's
// own handling.
bool fCalendar::HandleKey(int key) {
    switch (key) {
        case Qt::Key_Right: Move(AddDays, 1); return true;
        case Qt::Key_Left: Move(AddDays, -1); return true;
        case Qt::Key_Down: Move(AddDays, 7); return true;
        case Qt::Key_Up: Move(AddDays, -7); return true;
        case Qt::Key_PageDown: Move(AddMonths, 1); return true;
        case Qt::Key_PageUp: Move(AddMonths, -1); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: AcceptDate(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: return false;
    }
}

void fCalendar::keyPressEvent(QKeyEvent* e) {
    // Keys that are not handled are ignored, so they pass on to the parent.
    if (!HandleKey(e->key())) e->ignore();
}

bool fCalendar::eventFilter(QObject* watched, QEvent* e) {
    const bool press = e->type() == QEvent::MouseButtonPress;
    const bool doubleClick = e->type() == QEvent::MouseButtonDblClick;
    // The grid holds the focus, so its key presses arrive here rather than in keyPressEvent; a key
    // HandleKey does not take goes on to the grid.
    if (watched == picMonth && e->type() == QEvent::KeyPress)
        return HandleKey(static_cast<QKeyEvent*>(e)->key());
    if (!press && !doubleClick) return QDialog::eventFilter(watched, e);
    const auto* mouse = static_cast<QMouseEvent*>(e);
    if (watched == lblPrev || watched == lblNext) {
        // A double click moves twice: its first press already moved once.
        if (doubleClick || mouse->button() == Qt::LeftButton)
            Move(AddMonths, watched == lblPrev ? -1 : 1);
        // Presses of other buttons on the arrows are swallowed too.
        return true;
    }
    if (watched == picMonth) {
        // A double click accepts the date its first press already selected.
        if (doubleClick) {
            AcceptDate();
        } else if (const int day = picMonth->DayAt(mouse->position().toPoint()); day > 0) {
            const CalendarDate selected = SelectedDate();
            SetDate({selected.year, selected.month, day});
        }
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void fCalendar::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    // The single fixed border of a window without a caption bar.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // The rectangle is shrunk by one so the right and bottom edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
