// Every page of the wizard passes the layout check, in each state that
// shows other controls, and its long list opens at a normal height.
#include "platform/testing/LayoutCheck.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"
#include "platform/testing/TableProbe.h"
#include "wizard/window/LinesPage.h"
#include "wizard/window/UnitPage.h"
#include "wizard/window/frmWizard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::testing::LayoutFaults;
using ::testing::IsEmpty;
using platform::PortState;

// Builds one shown wizard over a probe that lists three ports, so each test starts on the first
// page with its layout already done.
class WizardLayout : public ::testing::Test {
protected:
    // The probe gives port 1 free and ports 3 and 9 busy, and the window gets the probe, the
    // settings path and the system code 8; members are built in declaration order, so folder_ and
    // ini_ exist before window_ receives the path.
    WizardLayout() : probe_({{1, PortState::Free}, {3, PortState::Busy}, {9, PortState::Busy}}), window_(probe_, ini_, 8) {
        window_.show();
        // Processing events lets the show and its layout settle before any check reads geometry.
        QApplication::processEvents();
    }

    // Declared first, so it is built before the window and destroyed after it.
    platform::testing::ScriptedMessageBoxes boxes_;
    qvtest::TempDir folder_;
    std::string ini_ = folder_ / "quorvane.ini";
    platform::testing::TableProbe probe_;
    wizard::frmWizard window_;
};

TEST_F(WizardLayout, EveryPageShowsItsWholeTexts) {
    EXPECT_THAT(LayoutFaults(window_), IsEmpty()) << "lines page";
    // Index 95 is the last entry, whose text is "96", the widest number the list holds.
    window_.Lines()->Lines()->setCurrentIndex(95);
    EXPECT_THAT(LayoutFaults(window_), IsEmpty()) << "lines page, 96 chosen";
    window_.cmdNext()->click();

    EXPECT_THAT(LayoutFaults(window_), IsEmpty()) << "unit page";
    QComboBox* models = window_.Unit()->BoxTypes();
    // Each model is checked in turn, because the model chosen changes which unit controls are
    // enabled.
    for (int i = 0; i < models->count(); ++i) {
        models->setCurrentIndex(i);
        EXPECT_THAT(LayoutFaults(window_), IsEmpty()) << models->itemText(i).toStdString();
    }
    window_.Unit()->Ports()->setCurrentIndex(3);  // "9 - /dev/ttyS8 - Busy"
    EXPECT_THAT(LayoutFaults(window_), IsEmpty()) << "unit page, busy port";
    // Model 4 with a port chosen satisfies the unit page's checks, so Next moves on.
    models->setCurrentIndex(4);
    window_.cmdNext()->click();

    EXPECT_THAT(LayoutFaults(window_), IsEmpty()) << "phonebook page";
    window_.cmdNext()->click();
    EXPECT_THAT(LayoutFaults(window_), IsEmpty()) << "finished page";
    EXPECT_EQ(window_.cmdNext()->text(), QStringLiteral("&Finish"));
}

TEST_F(WizardLayout, TheLineCountListOpensWithAScrollBar) {
    QComboBox* lines = window_.Lines()->Lines();
    lines->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = lines->view();
    ASSERT_TRUE(list->isVisible());
    // With maxVisibleItems at Qt's default of 10, the list may be at most 11 rows tall, well short
    // of 96 rows.
    const int rowHeight = list->sizeHintForRow(0);
    // A normal number of entries shows, the rest scrolls.
    EXPECT_LE(list->height(), rowHeight * (lines->maxVisibleItems() + 1));
    // The popup's own window must also stay under half the screen's usable height.
    EXPECT_LT(list->window()->height(), QApplication::primaryScreen()->availableGeometry().height() / 2);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    lines->hidePopup();
}

}  // namespace
