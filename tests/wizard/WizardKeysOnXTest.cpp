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

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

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

}  // namespace
