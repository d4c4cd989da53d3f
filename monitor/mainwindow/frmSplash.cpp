/*
 * Builds the frameless, always-on-top window that serves both as the start-up splash and as the
 * About box, told apart by aboutMode_. ShowSplash shows a splash and starts its single-shot timer;
 * on expiry, timerSplash_Timer hides the window and calls the loader set through
 * SetMainWindowLoader. In About mode the window shows a Close button and closes on Esc, and About
 * keeps a single instance through a guarded pointer. Each window deletes itself when closed, and
 * it can be dragged by any point because it has no caption.
 */
#include "monitor/mainwindow/frmSplash.h"

#include "common/DataFolders.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "monitor/mainwindow/clsGradient.h"
#include "monitor/core/startup/ProgramVersion.h"
#include "platform/AnsiText.h"
#include "platform/InterfaceFont.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace mainwindow {

namespace {

constexpr int kSplashMs = 4000;
constexpr int kWidthTwips = 5868;
constexpr int kHeightTwips = 3720;

// Empty until SetMainWindowLoader is called, so the timer loads nothing before then.
MainWindowLoader& Loader() {
    static MainWindowLoader loader;
    return loader;
}

QString Shown(const std::string& text) {
    // The texts use "\r\n" line breaks, which become plain "\n" for the labels.
    return platform::FromAnsi(text).replace("\r\n", "\n");
}

}  // namespace

void SetMainWindowLoader(MainWindowLoader loader) { Loader() = std::move(loader); }

std::string frmSplash::TitleText() { return std::string(DataFolders::kApplicationTitle) + "\r\nFor Networks"; }

std::string frmSplash::NoticeText() {
    return "Quorvane Software\r\n"
           "Caller ID monitoring for small office networks\r\n"
           "Copyright \xA9 Quorvane Software. All rights reserved.\r\n"
           "Version " + modMain::GetVersionString();
}

frmSplash::frmSplash(bool aboutMode) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
                                       aboutMode_(aboutMode) {
    setObjectName("frmSplash");
    // Closing deletes the window; About's guarded pointer then becomes null, so the next About
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DataFolders::kApplicationTitle);
    // The window size is given in twips; the child geometries below are in pixels.
    setFixedSize(ToPixels(kWidthTwips), ToPixels(kHeightTwips));
    setFont(platform::DesignFont("Tahoma", 8.4));

    lblTitle = new QLabel(Shown(TitleText()), this);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setFont(platform::DesignFont("Trebuchet MS", 20.4, true));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setWordWrap(true);
    lblTitle->setGeometry(10, 30, width() - 20, 90);

    lblNotice = new QLabel(Shown(NoticeText()), this);
    lblNotice->setObjectName("lblNotice");
    lblNotice->setAlignment(Qt::AlignCenter);
    lblNotice->setGeometry(10, 130, width() - 20, 70);

    cmdClose = new QPushButton("&Close", this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setGeometry((width() - 90) / 2, height() - 40, 90, 26);
    // The Close button appears only in About mode.
    cmdClose->setVisible(aboutMode_);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    timerSplash = new QTimer(this);
    timerSplash->setObjectName("timerSplash");
    timerSplash->setSingleShot(true);
    timerSplash->setInterval(kSplashMs);
    // Only ShowSplash starts this timer, so an About window never loads the main window.
    connect(timerSplash, &QTimer::timeout, this, &frmSplash::timerSplash_Timer);

    // Centres the window on the primary screen; without one, the window stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

void frmSplash::timerSplash_Timer() {
    timerSplash->stop();
    // Hidden, not closed, so the splash is not deleted here.
    hide();
    // An unset loader is skipped.
    if (Loader()) Loader()();
}

frmSplash* frmSplash::About() {
    // One About window: asked again, the open one comes to the front.
    static QPointer<frmSplash> open;
    // The QPointer is null both on first use and after the window has deleted itself.
    if (!open) open = new frmSplash(true);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

void frmSplash::UnloadAll() {
    // close() also deletes each window, because of WA_DeleteOnClose.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<frmSplash*>(window)) splash->close();
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    clsGradient background;
    background.Angle(270);
    background.Color1(0xFFFFFF);
    background.Color2(0xF0E0D0);
    background.Draw(painter, size());
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    // The rectangle is shrunk by one pixel so the one-pixel grey border falls inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    if (aboutMode_ && event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The window has no caption: it is dragged by any point of it.
void frmSplash::mousePressEvent(QMouseEvent* event) {
    // Stores the offset from the window's corner to the cursor, so the move keeps the grabbed
    // point under the cursor.
    if (event->button() == Qt::LeftButton) dragFrom_ = event->globalPosition().toPoint() - pos();
}

void frmSplash::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragFrom_);
}

frmSplash* ShowSplash() {
    auto* splash = new frmSplash(false);
    splash->show();
    // The timer starts only after the window is shown.
    splash->timerSplash->start();
    return splash;
}

}  // namespace mainwindow
