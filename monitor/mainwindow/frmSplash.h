#pragma once
// The splash window of the start, which after 4000 ms loads the main
// window, and the same window as the About box with its "&Close" button.
#include <QPoint>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTimer;

namespace mainwindow {

class frmSplash final : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(bool aboutMode = false);

    // The About box of the running program, one window however often it is
    // asked for; the main window is not loaded again from it.
    static frmSplash* About();
    // Closes every splash or About window.
    static void UnloadAll();
    // The title line of the window: the program title and "For Networks".
    static std::string TitleText();
    static std::string NoticeText();

    bool AboutMode() const { return aboutMode_; }
    QLabel* lblTitle = nullptr;
    QLabel* lblNotice = nullptr;
    QPushButton* cmdClose = nullptr;
    // 4000 ms, started by ShowSplash only.
    QTimer* timerSplash = nullptr;

public slots:
    // The splash's one way on to the main window.
    void timerSplash_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Esc closes the About window.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool aboutMode_ = false;
    QPoint dragFrom_;
};

// What the splash's timer runs: creates and loads the main window. The
// program sets it once; the default loads nothing.
using MainWindowLoader = std::function<void()>;
void SetMainWindowLoader(MainWindowLoader loader);

// The start-up's last step: shows the splash and starts its timer, whose
// expiry hides it and loads the main window through the loader. Returns the splash (owned by itself: it goes when unloaded).
frmSplash* ShowSplash();

}  // namespace mainwindow
