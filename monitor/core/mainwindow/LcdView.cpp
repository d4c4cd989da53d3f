/*
 * A panel made of four labels (name, number, time, line) and five tool buttons drawn over a
 * gradient background. Each button's click is sent on as one of the view's own signals, and
 * because the labels let mouse presses through, a click anywhere else becomes BackgroundClicked.
 * LCDSize picks font sizes from the panel height with FitLcdFonts, then places every child with
 * PlaceLcd. Both of those work in twips, and their results are converted to pixels. LCDSize runs
 * after every SetTexts and on each resize, so the layout follows both the texts and the panel
 * size.
 */
#include "monitor/core/mainwindow/LcdView.h"

#include "monitor/core/mainwindow/ViewLayout.h"
#include "platform/AnsiText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace mainwindow {

namespace {

const char* const kLcdFont = "Arial Unicode MS";

int FontSize(const QLabel* label) { return label->font().pointSize(); }

// adjustSize lets the label's width follow the new font, which the centring in LCDSize relies on.
void SetFontSize(QLabel* label, int size) {
    QFont font = label->font();
    font.setPointSize(size);
    label->setFont(font);
    label->adjustSize();
}

}  // namespace

LcdView::LcdView(QWidget* parent) : QWidget(parent) {
    setObjectName("pLCD");
    // The angle and first colour are fixed here; only the second colour changes later, through
    // SetWindowColour.
    gradient_.Angle(315);
    gradient_.Color1(0xFFFFFF);
    lLCDname = MakeLabel("lLCDname");
    lLCDnum = MakeLabel("lLCDnum");
    lLCDtime = MakeLabel("lLCDtime");
    lLCDLine = MakeLabel("lLCDLine");
    // These are the texts shown before any call arrives; number and time start out empty.
    lLCDname->setText("No Calls");
    lLCDLine->setText("Line");
    iHandset = MakeIcon("iHandset", QStyle::SP_DialogYesButton);
    iScroll[0] = MakeIcon("iScroll0", QStyle::SP_ArrowLeft);
    iScroll[1] = MakeIcon("iScroll1", QStyle::SP_ArrowRight);
    iMemo = MakeIcon("iMemo", QStyle::SP_FileDialogDetailedView);
    iPhonebook = MakeIcon("iPhonebook", QStyle::SP_DirHomeIcon);
    connect(iHandset, &QToolButton::clicked, this, &LcdView::HandsetClicked);
    // The left scroll button sends index 0 and the right one sends 1.
    connect(iScroll[0], &QToolButton::clicked, this, [this] { emit ScrollClicked(0); });
    connect(iScroll[1], &QToolButton::clicked, this, [this] { emit ScrollClicked(1); });
    connect(iMemo, &QToolButton::clicked, this, &LcdView::MemoClicked);
    connect(iPhonebook, &QToolButton::clicked, this, &LcdView::PhonebookClicked);
}

QLabel* LcdView::MakeLabel(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    QFont font(kLcdFont);
    font.setPointSize(24);
    label->setFont(font);
    // Presses pass through the label to LcdView::mousePressEvent, so clicking the text counts as a
    // background click.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QToolButton* LcdView::MakeIcon(const char* name, int standardIcon) {
    auto* icon = new QToolButton(this);
    icon->setObjectName(name);
    icon->setAutoRaise(true);
    // The int is cast to QStyle::StandardPixmap, so callers must pass QStyle values.
    icon->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon)));
    // The icon is 4 pixels smaller than its square button of 384 twips, which leaves a small
    // margin inside the button.
    icon->setIconSize(QSize(ToPixels(384) - 4, ToPixels(384) - 4));
    icon->resize(ToPixels(384), ToPixels(384));
    return icon;
}

void LcdView::SetTexts(const std::string& name, const std::string& number, const std::string& time,
                       const std::string& line) {
    lLCDname->setText(platform::FromAnsi(name));
    lLCDnum->setText(platform::FromAnsi(number));
    lLCDtime->setText(platform::FromAnsi(time));
    lLCDLine->setText(platform::FromAnsi(line));
    // Refits and repositions the labels after each change of text, since their sizes change.
    LCDSize();
}

std::string LcdView::NameText() const { return platform::ToAnsi(lLCDname->text()); }
std::string LcdView::NumberText() const { return platform::ToAnsi(lLCDnum->text()); }
std::string LcdView::TimeText() const { return platform::ToAnsi(lLCDtime->text()); }
std::string LcdView::LineText() const { return platform::ToAnsi(lLCDLine->text()); }

void LcdView::SetWindowColour(std::int32_t rgb) {
    gradient_.Color2(rgb);
    update();
}

int LcdView::NameFontSize() const { return FontSize(lLCDname); }
int LcdView::NumberFontSize() const { return FontSize(lLCDnum); }
int LcdView::TimeFontSize() const { return FontSize(lLCDtime); }

void LcdView::LCDSize() {
    // The measure gives only the line height of the font at that size and ignores the text, so the
    // chosen sizes depend on the panel height alone.
    const LcdFonts fonts = FitLcdFonts(ToTwips(height()), [this](const std::string& text, int size) {
        QFont font(kLcdFont);
        font.setPointSize(size);
        Q_UNUSED(text);
        return QFontMetrics(font, this).height();
    });
    SetFontSize(lLCDname, fonts.name);
    SetFontSize(lLCDnum, fonts.number);
    SetFontSize(lLCDtime, fonts.time);
    // The line label uses the time label's size, so the two match.
    SetFontSize(lLCDLine, fonts.time);

    const int sw = ToTwips(width());
    const int sh = ToTwips(height());
    const LcdPlacement p = PlaceLcd(sw, sh);
    auto centre = [this](QLabel* label, int topTwips) {
        // Centres by pixel width; for example, a panel 400 wide with a label 160 wide puts the
        // label at x 120.
        label->move((width() - label->width()) / 2, ToPixels(topTwips));
    };
    centre(lLCDnum, p.numberTop);
    centre(lLCDname, p.nameTop);
    lLCDtime->move(ToPixels(p.timeLeft), ToPixels(p.timeTop));
    lLCDLine->move(ToPixels(p.lineLeft), ToPixels(p.lineTop));
    const int iconTop = ToPixels(p.iconTop);
    iHandset->move(ToPixels(p.handsetLeft), iconTop);
    iScroll[0]->move(ToPixels(p.previousLeft), iconTop);
    iScroll[1]->move(ToPixels(p.nextLeft), iconTop);
    iMemo->move(ToPixels(p.memoLeft), iconTop);
    iPhonebook->move(ToPixels(p.phonebookLeft), iconTop);
    update();
}

void LcdView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    gradient_.Draw(painter, size());
}

// Each resize refits the fonts and lays everything out again for the new height and width.
void LcdView::resizeEvent(QResizeEvent*) { LCDSize(); }

void LcdView::mousePressEvent(QMouseEvent*) { emit BackgroundClicked(); }

}  // namespace mainwindow
