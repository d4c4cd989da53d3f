/*
 * Wraps one tray icon with two timers: a one-shot timer that takes the balloon down after
 * kBalloonMs, and a watch that checks every 5 s whether a tray host is there. AddTrayIcon sets
 * wanted_ and starts the watch. CheckTrayHost shows the icon again whenever a host is newly seen
 * or the icon is not visible, and RemoveTrayIcon clears wanted_ and stops both timers. ShowBalloon
 * keeps its cut texts even when no icon is shown, and HideBalloon clears them. Tray availability
 * can be pinned through one static shared by all instances.
 */
#include "monitor/mainwindow/BalloonTips.h"

#include "platform/AnsiText.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace mainwindow {

namespace {

int& PinnedTray() {
    // -1 asks the desktop; 0 or 1 pins the answer to no or yes.
    static int pinned = -1;
    return pinned;
}

// A tray host can come and go with the desktop session.
constexpr int kHostWatchMs = 5000;

}  // namespace

std::string IncomingCallBalloon(const std::string& name, const std::string& number, int line) {
    const std::string lineText = "Line " + std::to_string(line);
    // These two names are left out, so the balloon shows only the number and the line.
    if (name == "Unknown Name" || name == "Private Name") return number + "\r\n" + lineText;
    return name + "\r\n" + number + "\r\n" + lineText;
}

bool BalloonTips::TrayAvailable() {
    if (PinnedTray() >= 0) return PinnedTray() == 1;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void BalloonTips::SetTrayAvailableForTesting(int available) { PinnedTray() = available; }

BalloonTips::BalloonTips(QObject* parent) : QObject(parent) {
    icon_ = new QSystemTrayIcon(this);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a single left click (Trigger) restores the window; other activations are ignored
        // here.
        if (reason == QSystemTrayIcon::Trigger && OnRestore) OnRestore();
    });
    // A clicked balloon stops the hide timer, so title_ and text_ stay set until HideBalloon runs
    // by another path.
    connect(icon_, &QSystemTrayIcon::messageClicked, this, &BalloonTips::KillBalloonTimer);
    balloonTimer_ = new QTimer(this);
    balloonTimer_->setSingleShot(true);
    connect(balloonTimer_, &QTimer::timeout, this, &BalloonTips::BalloonTimerProc);
    hostWatch_ = new QTimer(this);
    hostWatch_->setInterval(kHostWatchMs);
    connect(hostWatch_, &QTimer::timeout, this, &BalloonTips::CheckTrayHost);
}

BalloonTips::~BalloonTips() { RemoveTrayIcon(); }

bool BalloonTips::AddTrayIcon(const QIcon& icon, const std::string& tip, QMenu* menu) {
    icon_->setIcon(icon);
    icon_->setToolTip(platform::FromAnsi(tip));
    icon_->setContextMenu(menu);
    wanted_ = true;
    hostWatch_->start();
    // Checking at once, rather than after the first 5 s, lets the return value say whether the
    // icon is already up.
    CheckTrayHost();
    return IconShown();
}

void BalloonTips::CheckTrayHost() {
    const bool available = TrayAvailable();
    // Example: a check with no host sets hostSeen_ false; the next check that finds a host shows
    // the icon again and counts one more add.
    if (wanted_ && available && (!hostSeen_ || !icon_->isVisible())) {
        // A new host knows nothing of the icon shown to the one before.
        icon_->hide();
        icon_->show();
        ++iconAdds_;
    }
    hostSeen_ = available;
}

void BalloonTips::RemoveTrayIcon() {
    KillBalloonTimer();
    wanted_ = false;
    hostWatch_->stop();
    icon_->hide();
}

bool BalloonTips::IconShown() const { return wanted_ && hostSeen_ && icon_->isVisible(); }

std::string BalloonTips::Tip() const { return platform::ToAnsi(icon_->toolTip()); }

void BalloonTips::ShowBalloon(const std::string& title, const std::string& text) {
    // The cut is by bytes, so a 70-byte title keeps its first 63.
    title_ = title.substr(0, kMaxTitle);
    text_ = text.substr(0, kMaxText);
    if (IconShown())
        icon_->showMessage(platform::FromAnsi(title_), platform::FromAnsi(text_).replace("\r\n", "\n"),
                           QSystemTrayIcon::Information, kBalloonMs);
    // A balloon shown while the timer runs does not restart it, so a run of balloons comes down
    // kBalloonMs after the first.
    if (!balloonTimer_->isActive()) balloonTimer_->start(kBalloonMs);
}

void BalloonTips::HideBalloon() {
    KillBalloonTimer();
    // Whether anything was shown is read before the texts are cleared, so an already empty balloon
    // sends no message.
    const bool shown = !title_.empty() || !text_.empty();
    title_.clear();
    text_.clear();
    // An empty message takes the balloon down; the icon and its tip stay
    // where they are (a balloon also goes by itself after its time).
    if (shown && IconShown()) icon_->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 1);
}

bool BalloonTips::BalloonTimerOn() const { return balloonTimer_->isActive(); }

void BalloonTips::KillBalloonTimer() { balloonTimer_->stop(); }

void BalloonTips::BalloonTimerProc() { HideBalloon(); }

}  // namespace mainwindow
