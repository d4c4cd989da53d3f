/*
 * Builds the caller pop-up, fills its labels, places it by its stack slot and runs its fade from a
 * 10 ms QTimer. MessengerFade turns each tick into an opacity change, a timer stop or an unload.
 * The constructor takes a PopupStack slot and adds the window to a shared list of open pop-ups.
 * Unload or the destructor, whichever comes first, gives the slot back and drops the window from
 * that list; unloaded_ keeps the slot from being returned twice. DisplayMessage must follow
 * construction: it sets text, style and top, then shows the window at level 90 and starts the
 * timer.
 */
#include "monitor/notify/popup/frmMessenger.h"

#include "common/LIB.h"
#include "common/WinVersion.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/mainwindow/clsGradient.h"
#include "platform/AnsiText.h"
#include "platform/InterfaceFont.h"
#include "platform/MessageBoxes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <exception>

#include <xcb/xcb.h>

namespace notify {

using mainwindow::ToPixels;
using mainwindow::ToTwips;

namespace {

// Qt hands a window's requests (its opacity among them) to the X server
// only once X input arrives: a fade would reach the compositor in bursts.
void FlushToServer() {
    // Only the X11 platform is flushed; elsewhere, or when no X11 interface is found, nothing is
    // done.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb_flush(x11->connection());
}

// kHeightTwips sizes the window, while the name block is centred in kDesignHeightTwips, the upper
// 1500 of its 1700 twips; kTickMs is the 10 ms tick MessengerFade counts in.
constexpr int kWidthTwips = 3204;
constexpr int kHeightTwips = 1700;
constexpr int kDesignHeightTwips = 1500;
constexpr int kTickMs = 10;

// The pointers are not owned here. Unload and the destructor both erase their window, so no
// deleted window stays listed.
std::vector<frmMessenger*>& openWindows() {
    static std::vector<frmMessenger*> windows;
    return windows;
}

QRect WorkArea() {
    // Without a primary screen, a 1024 by 768 area at the origin is used.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void SetWeight(QLabel* label, int weight) {
    // Each call starts from the interface font, so no earlier weight carries over. adjustSize lets
    // the later moves use the new size.
    QFont font = platform::InterfaceFont();
    font.setWeight(static_cast<QFont::Weight>(weight));
    label->setFont(font);
    label->adjustSize();
}

}  // namespace

CallerNameParts SplitCallerName(const std::string& name) {
    CallerNameParts parts;
    const auto blank = name.find(' ');
    if (blank == std::string::npos) {
        // A name without a blank and under 2 characters leaves last empty; "Al" gives last "Al"
        // and first the default blank.
        parts.last = name.size() < 2 ? "" : name;
        return parts;
    }
    // The rest is trimmed before it is searched, so only a blank inside it marks a third word.
    const std::string rest = calls::TrimBlanks(name.substr(blank + 1));
    const auto second = rest.find(' ');
    if (second == std::string::npos) {
        parts.first = calls::TrimBlanks(name.substr(0, blank));
        parts.last = rest;
    } else {
        // "Mary Ann Smith": the first name keeps its second word.
        const std::size_t cut = name.find(' ', name.find_first_not_of(' ', blank));
        parts.first = calls::TrimBlanks(name.substr(0, cut));
        parts.last = calls::TrimBlanks(name.substr(cut));
    }
    return parts;
}

std::string MessengerNameText(const std::string& name, const std::string& number, const std::string& address) {
    // Without an address the text is two lines; with one, a leading empty line makes it four,
    // which fills the taller block that PlaceNameLabel centres.
    if (address.empty()) return name + "\r\n" + number;
    return "\r\n" + name + "\r\n" + number + "\r\n" + address;
}

// Returns a copy, so a caller can walk it while windows unload and erase themselves from the list.
std::vector<frmMessenger*> frmMessenger::Open() { return openWindows(); }

frmMessenger::frmMessenger(bool stackRight, std::int32_t windowColour, MessengerLookup lookup)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      lookup_(std::move(lookup)),
      windowColour_(windowColour) {
    // The flags and attributes make the window a frameless, always-on-top tool window that never
    // takes the focus when shown. It is deleted when closed, which runs the destructor.
    setObjectName("frmMessenger");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    lLine = new QLabel(this);
    lLine->setObjectName("lLine");
    lName = new QLabel(this);
    lName->setObjectName("lName");
    lName->setTextFormat(Qt::PlainText);
    lName->setAlignment(Qt::AlignCenter);
    lName->setWordWrap(true);
    lName->setCursor(Qt::PointingHandCursor);
    lExit = new QLabel("X", this);
    lExit->setObjectName("lExit");
    lExit->setCursor(Qt::PointingHandCursor);
    // Clicks on the name and on the X reach eventFilter.
    lName->installEventFilter(this);
    lExit->installEventFilter(this);
    mainwindow::SetFormFont(this);

    const QRect area = WorkArea();
    // Kept in twips because PopupStack::Top takes and returns twips.
    workAreaBottom_ = ToTwips(area.y() + area.height());
    const int width = ToPixels(kWidthTwips);
    const int left = stackRight ? area.x() + area.width() - width : area.x();
    // The top sits at the work area's bottom edge, below sight, until DisplayMessage moves it up
    // to its slot.
    setGeometry(left, area.y() + area.height(), width, ToPixels(kHeightTwips));
    slot_ = PopupStack::Take();
    openWindows().push_back(this);

    // The timer is not started here. DisplayMessage, CloseActivate and both clicks start it.
    Timer1.setInterval(kTickMs);
    connect(&Timer1, &QTimer::timeout, this, &frmMessenger::Timer1_Timer);
}

frmMessenger::~frmMessenger() {
    // When unloaded_ is set, Unload has already returned the slot.
    if (!unloaded_) PopupStack::GiveBack(slot_);
    auto& open = openWindows();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void frmMessenger::DisplayMessage(const std::string& sLine, const std::string& sName, const std::string& sNumber,
                                  const std::string& sAddress, bool /*inPhonebook*/, std::int32_t DisplaySeconds,
                                  std::int16_t /*tubeFill*/) {
    try {
        // Only the digits are kept; an empty result makes a click on the name skip every lookup.
        telNumber_ = LIB::DigitsOnly(sNumber);
        telName_ = sName;
        telLine_ = sLine;
        fade_.Display(DisplaySeconds);
        lLine->setText(platform::FromAnsi("Line " + sLine));
        lName->setText(platform::FromAnsi(MessengerNameText(sName, sNumber, sAddress)));
        // newStyle_ picks white text on a flat blue fill, or black text on the gradient painted in
        // paintEvent.
        newStyle_ = WinVersion::WinVer >= 8;
        ApplyStyle();
        // Must follow ApplyStyle, as it reads lLine's place and height set there.
        PlaceNameLabel();
        // The height goes to Top in twips and the top comes back in twips, so it is converted back
        // to pixels; x keeps the constructor's edge.
        move(x(), ToPixels(PopupStack::Top(workAreaBottom_, ToTwips(height()), slot_)));
        // Level 90 is fully transparent, so the window is invisible when SetTopMost shows it and
        // each tick then fades it in.
        SetFadeLevel(90);
        SetTopMost(true);
        update();
        Timer1.start();
    } catch (const std::exception& e) {
        platform::ShowBox(std::string("Error 0: ") + e.what() + "\r\nin Form frmMessenger procedure DisplayMessage.\r\n"
                          "The error occured at line: 0\r\n\r\n"
                          "Press Ctrl-C to copy this error to the clipboard and\r\n"
                          "press Ctrl-V to paste error into email for support.",
                          platform::Buttons::OK, platform::Icon::Critical, "Error");
    }
}

void frmMessenger::ApplyStyle() {
    const QString colour = newStyle_ ? "color: white;" : "color: black;";
    for (QLabel* label : {lLine, lName, lExit}) label->setStyleSheet(colour);
    SetWeight(lLine, newStyle_ ? 400 : 600);
    SetWeight(lName, newStyle_ ? 500 : 700);
    QFont x = platform::DesignFont("Segoe UI", newStyle_ ? 11 : 10);
    x.setWeight(static_cast<QFont::Weight>(newStyle_ ? 400 : 500));
    lExit->setFont(x);
    lExit->adjustSize();
    lLine->move(ToPixels(120), ToPixels(60));
    // The X sits 90 twips in from the right edge, so its place depends on its own width after the
    // new font.
    lExit->move(width() - lExit->width() - ToPixels(90), ToPixels(15));
}

void frmMessenger::PlaceNameLabel() {
    // Two pixels less than the window, for the one-pixel frame paintEvent draws on each side.
    const int inner = width() - 2;
    lName->adjustSize();
    // A name as wide as the inner area gets a fixed, narrower width. Word wrap then breaks it into
    // lines, and heightForWidth gives the height for them.
    if (lName->width() >= inner) lName->setFixedWidth(inner - std::max(1, ToPixels(10)) - 8);
    lName->resize(lName->width(), lName->heightForWidth(lName->width()) > 0 ? lName->heightForWidth(lName->width())
                                                                             : lName->height());
    // Example: a 500-twip block gets a top of 500 twips, centring it in the 1500-twip design
    // height.
    int top = ToPixels((kDesignHeightTwips - ToTwips(lName->height())) / 2);
    // A tall name block starts below the line label, never over it.
    top = std::max(top, lLine->y() + lLine->height());
    lName->move((width() - lName->width()) / 2, top);
}

void frmMessenger::SetFadeLevel(int level) {
    const int alpha = MessengerFade::Alpha(level);
    // Alpha gives -1 for a level out of range, which leaves the opacity as it is.
    if (alpha < 0) return;
    setWindowOpacity(alpha / 255.0);
    // Without the flush each step could wait for X input and the fade would arrive in bursts.
    FlushToServer();
}

void frmMessenger::SetTopMost(bool onTop) {
    // Changing a window flag on a shown widget hides it in Qt, so show and raise follow.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    show();
    raise();
}

void frmMessenger::Timer1_Timer() {
    switch (fade_.OnTick()) {
        case MessengerFade::Tick::Apply: SetFadeLevel(fade_.FadeLevel); break;
        // A held window rests here until CloseActivate or a click starts the timer again.
        case MessengerFade::Tick::StopTimer: Timer1.stop(); break;
        case MessengerFade::Tick::Unload: Unload(); break;
        case MessengerFade::Tick::Wait: break;
    }
}

void frmMessenger::CloseActivate(std::int32_t DelayTime) {
    // The timer is started again because it may be stopped while the window is held.
    fade_.CloseActivate(DelayTime);
    Timer1.start();
}

void frmMessenger::lExit_Click() {
    // HoldTicks at 0 starts the fade out from the current level, not from fully shown.
    fade_.CloseNow();
    Timer1.start();
}

void frmMessenger::lName_Click() {
    // The lookup's boxes let events run: this window may close meanwhile.
    QPointer<frmMessenger> self(this);
    if (!telNumber_.empty()) {
        const CallerNameParts parts = SplitCallerName(telName_);
        // Copies are taken because the members are gone if the window is deleted while a box is
        // open.
        const std::string digits = telNumber_, name = telName_;
        if (lookup_.useOutlook) {
            // found is false when the hook is unset or reports no contact, and then the user is
            // asked whether to create one.
            const bool found = lookup_.showContact && lookup_.showContact(digits);
            if (!found && platform::ShowBox("Contact doesn't exist.\r\n\r\nCreate a new one?", platform::Buttons::YesNo,
                                            platform::Icon::Question, name + " " + digits) == platform::Answer::Yes &&
                lookup_.addContact)
                lookup_.addContact(digits, name);
        } else if (lookup_.lookupCaller) {
            lookup_.lookupCaller(digits, name, parts.first, parts.last);
        }
    }
    // If the window was deleted during the lookup, nothing more may touch it.
    if (!self) return;
    fade_.CloseNow();
    Timer1.start();
}

void frmMessenger::Unload() {
    // The guard keeps the slot from being returned twice when Unload runs again.
    if (unloaded_) return;
    unloaded_ = true;
    PopupStack::GiveBack(slot_);
    Timer1.stop();
    auto& open = openWindows();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    // With WA_DeleteOnClose this deletes the window, and the destructor then skips GiveBack
    // because unloaded_ is set.
    close();
}

bool frmMessenger::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release counts as the click. It is consumed so the label never sees it; all
    // other events pass on.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lExit) lExit_Click();
        else if (watched == lName) lName_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMessenger::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (newStyle_) {
        painter.fillRect(rect(), QColor(0, 128, 192));
    } else {
        // Old style: a gradient from white to windowColour_, then an inner frame in system colour
        // 16 one pixel in.
        clsGradient gradient;
        gradient.Angle(270);
        gradient.Color1(0xFFFFFF);
        gradient.Color2(windowColour_);
        gradient.Draw(painter, size());
        painter.setPen(mainwindow::ToQColor(mainwindow::SystemColour(16)));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    painter.setPen(mainwindow::ToQColor(mainwindow::SystemColour(15)));
    // Both styles get the outer frame in system colour 15. The -1 keeps its right and bottom edges
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace notify
