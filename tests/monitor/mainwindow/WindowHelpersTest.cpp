// The window helpers: display power, stacking, the colour dialog, slider
// backgrounds and the flag icons.
#include "monitor/mainwindow/DisplayPower.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/mainwindow/WindowStacking.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

namespace mainwindow {
namespace {

TEST(WindowHelpers, DisplayPowerIsNoRequestWithoutAnX11Display) {
    // The tests run offscreen: no display to wake, and nothing may fail.
    QWidget window;
    EXPECT_FALSE(MonitorOn(&window));
    EXPECT_FALSE(MonitorLowPower(&window));
    // A null window gives false as well.
    EXPECT_FALSE(MonitorOff(nullptr));
}

TEST(WindowHelpers, FormOnTopSetsAndClearsTheHintAndKeepsTheFormShown) {
    QWidget form;
    form.show();
    // Qt hides a shown widget when its window flags change, so these checks show that FormOnTop
    // shows the form again, while a form that was hidden stays hidden.
    FormOnTop(&form, true);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    FormOnTop(&form, false);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    QWidget hidden;
    FormOnTop(&hidden, true);
    EXPECT_FALSE(hidden.isVisible());
}

TEST(WindowHelpers, SetZOrderPutsTheWindowBehindItsSibling) {
    QWidget parent;
    auto* a = new QWidget(&parent);
    auto* b = new QWidget(&parent);
    auto* c = new QWidget(&parent);
    c->hide();
    parent.show();
    // Stacking order is the children's order, bottom first.
    SetZOrder(c, a);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(parent.children().indexOf(c), parent.children().indexOf(a) - 1);
    SetZOrder(a, ZOrder::Bottom);
    EXPECT_EQ(parent.children().indexOf(a), 0);
    // No sibling to go behind: the window goes to the top.
    SetZOrder(a, nullptr);
    EXPECT_EQ(parent.children().indexOf(a), parent.children().size() - 1);
    (void)b;
}

TEST(WindowHelpers, FlagIconsRunRightToLeftAndSkipHiddenOnes) {
    // The slots start at 970 and step 260 to the left; no icons give an empty list.
    EXPECT_EQ(FlagIconLefts(3), (std::vector<int>{970, 710, 450}));
    EXPECT_TRUE(FlagIconLefts(0).empty());
    QWidget form;
    QLabel first(&form), hidden(&form), other(&form), second(&form);
    // Only labels whose "tag" property is "Flag" are arranged; the hidden one takes no slot, so
    // second gets the second slot 710, keeps its y of 40, and the untagged label is left where it
    // was.
    for (QLabel* flag : {&first, &hidden, &second}) flag->setProperty("tag", "Flag");
    hidden.hide();
    other.move(5, 7);
    second.move(0, 40);
    ArrangeFlagIcons(&form);
    EXPECT_EQ(first.x(), ToPixels(970));
    EXPECT_EQ(second.x(), ToPixels(710));
    EXPECT_EQ(second.y(), 40);
    EXPECT_EQ(other.pos(), QPoint(5, 7));
}

TEST(WindowHelpers, SliderBackgroundTakesTheColourOrTheSystemColour) {
    QSlider slider;
    // The colour is stored with red in the low byte, so 0x0000FF is pure red.
    ColourSliderBackground(&slider, 0x0000FF);
    EXPECT_EQ(slider.palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(slider.autoFillBackground());
    // With the high bit set the low bits pick a system colour, here index 15.
    ColourSliderBackground(&slider, static_cast<std::int32_t>(0x8000000F));
    EXPECT_EQ(slider.palette().color(QPalette::Window), ToQColor(SystemColour(15)));
}

// Answers the colour dialog once it is up: picks `pick`, or cancels.
void AnswerColourDialog(std::optional<QColor> pick, QColor* shownWith) {
    // A zero-delay timer fires inside the modal dialog's own event loop, so the dialog is already
    // up when the lambda runs.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *shownWith = dialog->currentColor();
        if (!pick) return dialog->reject();
        dialog->setCurrentColor(*pick);
        dialog->accept();
    });
}

TEST(WindowHelpers, ColourDialogStartsOnTheColourAndKeepsCustomColours) {
    QColor shown;
    std::int32_t colour = 0x804020;
    AnswerColourDialog(QColor(1, 2, 3), &shown);
    // 0x804020 has 0x20 in the red byte, 0x40 in green and 0x80 in blue; picking (1, 2, 3) stores
    // 0x030201.
    ASSERT_TRUE(ShowColorDialog(nullptr, 0, colour));
    EXPECT_EQ(shown, QColor(0x20, 0x40, 0x80));
    EXPECT_EQ(colour, 1 | (2 << 8) | (3 << 16));
    // Every custom colour starts white after the first dialog.
    for (int i = 0; i < QColorDialog::customCount(); ++i) EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::white));
    // A custom colour the user set stays for the next dialog.
    QColorDialog::setCustomColor(0, Qt::red);
    AnswerColourDialog(std::nullopt, &shown);
    // Cancelling returns false and leaves the colour as it was.
    EXPECT_FALSE(ShowColorDialog(nullptr, 0, colour));
    EXPECT_EQ(colour, 1 | (2 << 8) | (3 << 16));
    EXPECT_EQ(QColorDialog::customColor(0), QColor(Qt::red));
}

}  // namespace
}  // namespace mainwindow
