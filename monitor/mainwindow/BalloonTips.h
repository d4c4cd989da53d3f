#pragma once
// The monitor's icon in the notification area, the caller-ID balloon over
// it (taken down after 9000 ms), a left click that brings the window back
// and a right click that opens the tray menu.
#include <QIcon>
#include <QObject>

#include <functional>
#include <string>

class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace mainwindow {

// The balloon of an incoming call: the name (left out when there is none
// to show), the number and the line, one per line.
std::string IncomingCallBalloon(const std::string& name, const std::string& number, int line);
inline constexpr const char* kIncomingCallTitle = "Incoming Call...";

class BalloonTips final : public QObject {
    Q_OBJECT
public:
    static constexpr int kBalloonMs = 9000;
    static constexpr std::size_t kMaxTitle = 63;
    static constexpr std::size_t kMaxText = 255;

    explicit BalloonTips(QObject* parent = nullptr);
    ~BalloonTips() override;

    // Whether the desktop offers a notification area now; tests may pin it.
    static bool TrayAvailable();
    static void SetTrayAvailableForTesting(int available);  // -1 asks the desktop again

    // Adds the icon with its tip; false when the desktop has no tray (the
    // icon then comes as soon as one appears). menu opens on a right click.
    bool AddTrayIcon(const QIcon& icon, const std::string& tip, QMenu* menu);
    void RemoveTrayIcon();
    bool IconShown() const;

    // Texts are Windows-1252 and cut to what the balloon takes.
    void ShowBalloon(const std::string& title, const std::string& text);
    void HideBalloon();
    bool BalloonTimerOn() const;
    void KillBalloonTimer();
    // What the last balloon showed, as sent.
    const std::string& BalloonTitle() const { return title_; }
    const std::string& BalloonText() const { return text_; }
    std::string Tip() const;

    // Runs on a left click on the icon.
    std::function<void()> OnRestore;

    // The hide timer's expiry, for tests that cannot wait 9 s.
    void BalloonTimerProc();
    // Looks whether the tray host came (back) and adds the icon again.
    void CheckTrayHost();
    // How often the icon was handed to a tray host: once, and once more
    // for each host that came back.
    int IconAdds() const { return iconAdds_; }

private:
    QSystemTrayIcon* icon_ = nullptr;
    QTimer* balloonTimer_ = nullptr;
    QTimer* hostWatch_ = nullptr;
    bool wanted_ = false;
    bool hostSeen_ = false;
    int iconAdds_ = 0;
    std::string title_, text_;
};

}  // namespace mainwindow
