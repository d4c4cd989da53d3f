/*
 * Builds the LCD panel: four text labels over a gradient background, and five tool buttons whose
 * clicks are passed on as the view's own signals. LCDSize does all the layout. It fits font sizes
 * to the panel's height, shrinks the name and the number further to fit the width, then places
 * every child from PlaceLcd's twip positions converted to pixels. Both SetTexts and a resize run
 * it again. Texts go in and out as ANSI strings through the platform conversions.
 */
#include "monitor/mainwindow/LcdView.h"

#include "icons/IconSet.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "platform/AnsiText.h"
#include "platform/InterfaceFont.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace mainwindow {

namespace {

QFont LcdFont(int pointSize) { return platform::DesignFont("Arial Unicode MS", pointSize); }

int FontSize(const QLabel* label) { return label->font().pointSize(); }

void SetFontSize(QLabel* label, int size) {
    label->setFont(LcdFont(size));
    // The label takes the width of its text in the new font; centring in LCDSize reads that width.
    label->adjustSize();
}

// The label's size, taken down until its text fits the room across.
int FittedAcross(const QLabel* label, int size, int room) {
    // FitLcdWidth is handed a measure of this label's own text at any candidate point size.
    return FitLcdWidth(size, room, [label](int points) {
        return QFontMetrics(LcdFont(points), label).horizontalAdvance(label->text());
    });
}

}  // namespace

LcdView::LcdView(QWidget* parent) : QWidget(parent) {
    setObjectName("pLCD");
    // White at one corner, shading to the colour SetWindowColour gives later.
    gradient_.Angle(315);
    gradient_.Color1(0xFFFFFF);
    lLCDname = MakeLabel("lLCDname");
    lLCDnum = MakeLabel("lLCDnum");
    lLCDtime = MakeLabel("lLCDtime");
    lLCDLine = MakeLabel("lLCDLine");
    // Shown until the first call's texts arrive.
    lLCDname->setText("No Calls");
    lLCDLine->setText("Line");
    iHandset = MakeIcon("iHandset", "Handset");
    iScroll[0] = MakeIcon("iScroll0", "Previous");
    iScroll[1] = MakeIcon("iScroll1", "Next");
    iMemo = MakeIcon("iMemo", "Memo");
    iPhonebook = MakeIcon("iPhonebook", "Phonebook");
    connect(iHandset, &QToolButton::clicked, this, &LcdView::HandsetClicked);
    connect(iScroll[0], &QToolButton::clicked, this, [this] { emit ScrollClicked(0); });
    connect(iScroll[1], &QToolButton::clicked, this, [this] { emit ScrollClicked(1); });
    connect(iMemo, &QToolButton::clicked, this, &LcdView::MemoClicked);
    connect(iPhonebook, &QToolButton::clicked, this, &LcdView::PhonebookClicked);
}

QLabel* LcdView::MakeLabel(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setFont(LcdFont(24));
    // Presses on the texts fall through to the panel, so mousePressEvent reports them as
    // background clicks.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QToolButton* LcdView::MakeIcon(const char* name, const char* picture) {
    auto* icon = new QToolButton(this);
    icon->setObjectName(name);
    icon->setAutoRaise(true);
    icon->setIcon(icons::Picture(picture));
    icon->setIconSize(QSize(icons::kToolbarPicture, icons::kToolbarPicture));
    // Each button is 384 twips square, whatever its picture's size.
    icon->resize(ToPixels(384), ToPixels(384));
    return icon;
}

void LcdView::SetTexts(const std::string& name, const std::string& number, const std::string& time,
                       const std::string& line) {
    lLCDname->setText(platform::FromAnsi(name));
    lLCDnum->setText(platform::FromAnsi(number));
    lLCDtime->setText(platform::FromAnsi(time));
    lLCDLine->setText(platform::FromAnsi(line));
    // The width fitting depends on the texts, so the layout is redone for the new ones.
    LCDSize();
}

std::string LcdView::NameText() const { return platform::ToAnsi(lLCDname->text()); }
std::string LcdView::NumberText() const { return platform::ToAnsi(lLCDnum->text()); }
std::string LcdView::TimeText() const { return platform::ToAnsi(lLCDtime->text()); }
std::string LcdView::LineText() const { return platform::ToAnsi(lLCDLine->text()); }

void LcdView::SetWindowColour(std::int32_t rgb) {
    // Only the gradient's far colour changes; update repaints the background with it.
    gradient_.Color2(rgb);
    update();
}

int LcdView::NameFontSize() const { return FontSize(lLCDname); }
int LcdView::NumberFontSize() const { return FontSize(lLCDnum); }
int LcdView::TimeFontSize() const { return FontSize(lLCDtime); }

void LcdView::LCDSize() {
    // The measure ignores the text: sizes are fitted to the panel's height in twips by line height
    // alone.
    const LcdFonts fonts = FitLcdFonts(ToTwips(height()), [this](const std::string& text, int size) {
        Q_UNUSED(text);
        return QFontMetrics(LcdFont(size), this).height();
    });
    const int sw = ToTwips(width());
    const int sh = ToTwips(height());
    const LcdPlacement p = PlaceLcd(sw, sh);
    // The name and the number keep the time's margin on either side.
    const int across = width() - 2 * ToPixels(p.timeLeft);
    SetFontSize(lLCDname, FittedAcross(lLCDname, fonts.name, across));
    SetFontSize(lLCDnum, FittedAcross(lLCDnum, fonts.number, across));
    SetFontSize(lLCDtime, fonts.time);
    // The line label shares the time's size.
    SetFontSize(lLCDLine, fonts.time);

    // The labels must be sized before this runs, because their widths decide the centred position.
    auto centre = [this](QLabel* label, int topTwips) {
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

// Every new size redoes the fonts and the placement.
void LcdView::resizeEvent(QResizeEvent*) { LCDSize(); }

// Buttons take their own presses, so only presses elsewhere on the panel, the labels included,
// reach here.
void LcdView::mousePressEvent(QMouseEvent*) { emit BackgroundClicked(); }

}  // namespace mainwindow
