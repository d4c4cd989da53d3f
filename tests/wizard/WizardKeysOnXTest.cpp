// The wizard's keys on a desktop with a window manager
// (scripts/x-desktop.sh), typed on the X server as a user types them, the
// caret in a page's list: each underlined letter presses its button and
// leaves the list's choice as it was.
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TableProbe.h"
#include "tests/support/KeyTable.h"
#include "tests/support/TestEnv.h"
#include "wizard/window/LinesPage.h"
#include "wizard/window/UnitPage.h"
#include "wizard/window/frmWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using wizard::WizardPage;

class WizardKeysOnX : public ::testing::Test {
protected:
    void SetUp() override { QV_REQUIRE_X_DESKTOP(); }

    // The wizard on a page, its answers so far given, the caret in the
    // page's first list.
    QWidget* On(WizardPage page) {
        std::filesystem::remove(ini_);
        window_ = std::make_unique<wizard::frmWizard>(probe_, ini_, 8);
        window_->Lines()->Lines()->setCurrentText("2");
        QComboBox* list = window_->Lines()->Lines();
        for (WizardPage at = WizardPage::Lines; at != page; at = window_->CurrentPage()) {
            if (at == WizardPage::Unit) {
                window_->Unit()->BoxTypes()->setCurrentIndex(4);
                window_->Unit()->Ports()->setCurrentIndex(1);
            }
            window_->cmdNext()->click();
            if (window_->CurrentPage() == at) return nullptr;
        }
        if (page == WizardPage::Unit) list = window_->Unit()->BoxTypes();
        return keys_.Active(window_.get(), page == WizardPage::Finished ? nullptr : list);
    }
    bool At(WizardPage page) const { return window_ && window_->CurrentPage() == page; }
    bool Ended() const { return window_ && !window_->isVisible(); }

    platform::testing::ScriptedMessageBoxes boxes_;
    qvtest::TempDir folder_;
    std::string ini_ = folder_ / "quorvane.ini";
    platform::testing::TableProbe probe_{{{1, platform::PortState::Free}}};
    std::unique_ptr<wizard::frmWizard> window_;
    qvtest::KeyTable keys_;
};

TEST_F(WizardKeysOnX, EachUnderlinedLetterPressesItsButton) {
    const std::vector<qvtest::KeyRow> rows = {
        {"wizard", "alt+n", "go to the next page", [&] { return On(WizardPage::Lines); },
         [&] { return At(WizardPage::Unit); }},
        {"wizard", "alt+b", "go back a page", [&] { return On(WizardPage::Unit); },
         [&] { return At(WizardPage::Lines); }},
        {"wizard", "alt+c", "cancel the wizard", [&] { return On(WizardPage::Unit); },
         [&] { return Ended() && !std::filesystem::exists(ini_); }},
        {"wizard", "Escape", "cancel the wizard", [&] { return On(WizardPage::Lines); },
         [&] { return Ended() && !std::filesystem::exists(ini_); }},
        {"wizard", "alt+f", "finish and write the settings", [&] { return On(WizardPage::Finished); },
         [&] { return Ended() && std::filesystem::exists(ini_); }},
    };
    keys_.Check(rows, [&] { window_.reset(); });
}

// A user goes down the model list with the Down key from "Whozz Calling 2"
// to "Whozz Calling 4 or 8", past the Ethernet entry between them, which
// clears "connected": back on a serial model, the box is as the user left
// it, and Finish writes it so.
TEST_F(WizardKeysOnX, TheDownKeyPastAnEthernetModelLeavesConnectedAsTheUserLeftIt) {
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        ASSERT_NE(On(WizardPage::Unit), nullptr);
        wizard::UnitPage& unit = *window_->Unit();
        unit.BoxTypes()->setCurrentIndex(2);
        unit.Ports()->setCurrentIndex(1);
        unit.cBoxInstalled()->setChecked(connected);
        unit.BoxTypes()->setFocus();
        ASSERT_TRUE(qvtest::WaitFor([&] { return unit.BoxTypes()->hasFocus(); }, 3000));
        for (const int next : {3, 4}) {
            qvtest::XServerView::Keys("Down");
            ASSERT_TRUE(qvtest::WaitFor([&] { return unit.BoxTypes()->currentIndex() == next; }, 3000))
                << "the Down key left the list at " << unit.BoxTypes()->currentIndex();
            if (next == 3) EXPECT_FALSE(unit.cBoxInstalled()->isChecked() || unit.cBoxInstalled()->isEnabled());
        }
        ASSERT_EQ(unit.BoxTypes()->currentText().toStdString(), "Whozz Calling 4 or 8");
        EXPECT_TRUE(unit.cBoxInstalled()->isEnabled());
        EXPECT_EQ(unit.cBoxInstalled()->isChecked(), connected);
        EXPECT_TRUE(qvtest::XServerView::SaveScreen(std::string("wizard-down-past-ethernet-") +
                                                    (connected ? "connected" : "not-connected")));
        while (window_->CurrentPage() != WizardPage::Finished && window_->cmdNext()->isEnabled()) {
            const WizardPage at = window_->CurrentPage();
            window_->cmdNext()->click();
            if (window_->CurrentPage() == at) break;
        }
        ASSERT_EQ(window_->CurrentPage(), WizardPage::Finished);
        window_->cmdNext()->click();  // Finish
        ASSERT_TRUE(std::filesystem::exists(ini_)) << "Finish wrote nothing";
        EXPECT_NE(qvtest::ReadFile(ini_).find(connected ? "Drolm_Attached=1" : "Drolm_Attached=0"),
                  std::string::npos)
            << qvtest::ReadFile(ini_);
        window_.reset();
    }
}

}  // namespace
