// The settings dialog's keys on a desktop with a window manager
// (scripts/x-desktop.sh), typed on the X server as a user types them, the
// caret in a text box of a page: each underlined letter presses its
// button and types nothing into the box.
#include "tests/monitor/notify/settings/window/ConfigFixture.h"
#include "tests/support/KeyTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>

namespace settingsdialog::testing {
namespace {

class ConfigKeysOnX : public ConfigFixture {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        ConfigFixture::SetUp();
        LoadWindow();
    }

    // The dialog on its Email page, the caret in the subject.
    QWidget* Dialog() {
        dialog_ = Config::Open(*window_, DialogSeams());
        dialog_->SelectTab("Email");
        keys_.WatchPress(dialog_->OKbutton);
        return keys_.Active(dialog_, dialog_->tSubject);
    }
    // The dialog as it opens, on its first page, the focus in the unit-model
    // drop-down.
    QWidget* DialogOnTheUnitModel() {
        dialog_ = Config::Open(*window_, DialogSeams());
        return keys_.Active(dialog_, dialog_->ComboDrolm);
    }
    bool OnPage(int index) const { return dialog_->TabStrip1->currentIndex() == index; }
    void CloseAll() {
        if (Config* c = Config::Instance()) c->close();
    }

    qvtest::KeyTable keys_;
};

TEST_F(ConfigKeysOnX, EachUnderlinedLetterPressesItsButton) {
    const std::vector<qvtest::KeyRow> rows = {
        {"settings", "alt+a", "apply the settings", [&] { return Dialog(); }, [&] { return keys_.Pressed(); }},
        {"settings", "alt+e", "close the dialog", [&] { return Dialog(); },
         [&] { return Config::Instance() == nullptr; }},
        {"settings", "alt+h", "open the page's help", [&] { return Dialog(); },
         [&] { return keys_.HelpPages().size() == 1; }},
        {"settings", "Escape", "close the dialog", [&] { return Dialog(); },
         [&] { return Config::Instance() == nullptr; }},
    };
    keys_.Check(rows, [&] { CloseAll(); });
}

// The page keys turn the pages wherever the focus is, the drop-down that
// moves its own choice with Page Down included, and leave its choice alone.
TEST_F(ConfigKeysOnX, ThePageKeysTurnThePagesFromTheUnitModel) {
    const auto last = [&] { return dialog_->TabStrip1->count() - 1; };
    const std::vector<qvtest::KeyRow> rows = {
        {"settings", "ctrl+Tab", "show the next page", [&] { return DialogOnTheUnitModel(); }, [&] { return OnPage(1); }},
        {"settings", "ctrl+Next", "show the next page", [&] { return DialogOnTheUnitModel(); },
         [&] { return OnPage(1); }},
        {"settings", "ctrl+shift+Tab", "show the last page", [&] { return DialogOnTheUnitModel(); },
         [&] { return OnPage(last()); }},
        {"settings", "ctrl+Prior", "show the last page", [&] { return DialogOnTheUnitModel(); },
         [&] { return OnPage(last()); }},
    };
    keys_.Check(rows, [&] { CloseAll(); });
}

}  // namespace
}  // namespace settingsdialog::testing
