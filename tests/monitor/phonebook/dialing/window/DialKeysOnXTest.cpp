// The keys of the speed dialer and of the dial-format choice on a desktop
// with a window manager (scripts/x-desktop.sh), typed on the X server as a
// user types them, the caret in a text box where the window has one: each
// underlined letter presses its button and types nothing.
#include "tests/monitor/phonebook/dialing/window/DialingFixture.h"

#include "monitor/phonebook/dialing/window/AreaDial.h"
#include "monitor/phonebook/dialing/window/fDialer.h"
#include "platform/Help.h"
#include "tests/support/KeyTable.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace dialing::testing {
namespace {

class DialKeysOnX : public DialingTest {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        DialingTest::SetUp();
        Load();
    }

    // The Setup tab, a new outside line prefix typed and not yet applied.
    QWidget* SpeedDialerSetup() {
        fDialer& w = OpenSpeedDialer(*main_);
        w.TabStrip1->setCurrentIndex(2);
        w.tPrefix->setText("8");
        return keys_.Active(&w, w.tPrefix);
    }
    // The choice as the dialer opens it over the main window, not waiting.
    QWidget* DialChoice() {
        choice_ = new AreaDial(main_.get(), LocalDialing{"9", true, {"0", "555", "0", "0"}}, DataFolders::DataPath());
        choice_->DialNumber = choice_->DialString = "5551234567";
        choice_->Form_Load();
        return keys_.Active(choice_);
    }
    void CloseAll() {
        if (fDialer* w = fDialer::Current()) w->close();
        if (choice_) choice_->close();
    }

    qvtest::KeyTable keys_;
    QPointer<AreaDial> choice_;
};

TEST_F(DialKeysOnX, EachUnderlinedLetterPressesItsButton) {
    const std::vector<qvtest::KeyRow> rows = {
        {"speed dialer", "alt+a", "apply the Setup tab", [&] { return SpeedDialerSetup(); },
         [&] { return Stored("Ports", "DialPrefix") == "8"; }},
        {"dial choice", "alt+c", "cancel the dial", [&] { return DialChoice(); },
         [&] { return choice_ == nullptr || !choice_->isVisible(); }},
        {"dial choice", "alt+h", "open its help page", [&] { return DialChoice(); },
         [&] { return keys_.HelpPages() == std::vector<std::string>{platform::HelpPagePath(350)}; }},
    };
    keys_.Check(rows, [&] { CloseAll(); });
}

}  // namespace
}  // namespace dialing::testing
