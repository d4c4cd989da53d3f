// The main window's keys on a desktop with a window manager
// (scripts/x-desktop.sh), typed on the X server as a user types them: the
// underlined letter of each menu title opens that menu, and the About
// box's closes it.
#include "MainWindowFixture.h"

#include "monitor/mainwindow/frmSplash.h"
#include "tests/support/KeyTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace mainwindow {
namespace {

class MenuKeysOnX : public MainWindowFixture {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        MainWindowFixture::SetUp();
        UseFixture("Quorvane-serial4.ini");
        Load();
    }

    QWidget* Shown() { return keys_.Active(window_.get()); }
    QMenu* MenuTitled(const char* title) const {
        for (QAction* action : window_->menuBar()->actions())
            if (action->text() == title) return action->menu();
        return nullptr;
    }
    QWidget* About() {
        window_->MenuItem("&About")->trigger();
        // Asked again, the one About box comes to the front.
        about_ = frmSplash::About();
        return keys_.Active(about_);
    }

    qvtest::KeyTable keys_;
    QPointer<frmSplash> about_;
};

TEST_F(MenuKeysOnX, EachUnderlinedLetterOpensItsMenuOrPressesItsButton) {
    auto menuRow = [&](const char* keys, const char* title) {
        return qvtest::KeyRow{"main window", keys, std::string("open the menu ") + title, [&] { return Shown(); },
                              [this, title] { return keys_.OnScreen(MenuTitled(title)); }};
    };
    const std::vector<qvtest::KeyRow> rows = {
        menuRow("alt+f", "&File"),
        menuRow("alt+v", "&View"),
        menuRow("alt+o", "&Options"),
        menuRow("alt+h", "&Help"),
        {"About", "alt+c", "close the box", [&] { return About(); },
         [&] { return about_ == nullptr || !keys_.OnScreen(about_); }},
    };
    keys_.Check(rows, [&] { frmSplash::UnloadAll(); });
}

}  // namespace
}  // namespace mainwindow
