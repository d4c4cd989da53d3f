// The keys of the preview, its Find window and the print options on a
// desktop with a window manager (scripts/x-desktop.sh), typed on the X
// server as a user types them, the caret in a text box: each underlined
// letter presses its button and types nothing into the box, and Esc closes
// the preview as it closes every other window.
#include "tests/reports/printengine/PreviewFixture.h"

#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/printengine/print/PrintOptForm.h"
#include "tests/support/KeyTable.h"

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PrintKeysOnX : public ::testing::Test {
protected:
    void SetUp() override { QV_REQUIRE_X_DESKTOP(); }

    // The Find window over a shown three-page preview, a text typed.
    QWidget* Find() {
        preview_ = std::make_unique<Shown>(100);
        preview_->form.FindBtn->click();
        auto* find = preview_->form.findChild<FindForm*>();
        if (find == nullptr) return nullptr;
        find->FindText->setText("Line 5");
        return keys_.Active(find, find->FindText);
    }
    // The preview itself, the focus where it puts it (on the page).
    QWidget* Preview() {
        preview_ = std::make_unique<Shown>(100);
        return keys_.Active(&preview_->form);
    }
    QWidget* Options() {
        options_ = std::make_unique<PrintOptForm>();
        options_->FromPage = 1;
        options_->ToPage = 3;
        options_->Copies = 1;
        return keys_.Active(options_.get(), options_->FromPageEdit);
    }
    bool Ended(std::int16_t result) const { return options_ && !options_->isVisible() && options_->ModalResult == result; }
    void CloseAll() {
        preview_.reset();
        options_.reset();
    }

    platform::testing::ScriptedMessageBoxes boxes_;
    qvtest::KeyTable keys_;
    std::unique_ptr<Shown> preview_;
    std::unique_ptr<PrintOptForm> options_;
};

TEST_F(PrintKeysOnX, EachUnderlinedLetterPressesItsButton) {
    const std::vector<qvtest::KeyRow> rows = {
        {"find", "alt+f", "find the text", [&] { return Find(); },
         [&] { return preview_ && !preview_->form.foundMark().isEmpty(); }},
        {"preview", "Escape", "close the preview", [&] { return Preview(); },
         [&] { return preview_ && !preview_->form.isVisible(); }},
        {"print options", "alt+o", "print", [&] { return Options(); }, [&] { return Ended(PrintOptForm::kOK); }},
        {"print options", "alt+c", "cancel", [&] { return Options(); }, [&] { return Ended(PrintOptForm::kCancel); }},
        {"print options", "Escape", "cancel", [&] { return Options(); },
         [&] { return Ended(PrintOptForm::kCancel); }},
    };
    keys_.Check(rows, [&] { CloseAll(); });
}

}  // namespace
