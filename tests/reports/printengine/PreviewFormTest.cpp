// The preview window offscreen: page count and label, first zoom, zoom
// steps, page keys, find, the page's backdrop.
#include "platform/testing/FakePrinters.h"
#include "platform/testing/LayoutCheck.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/printengine/RecordFile.h"
#include "reports/printengine/TavelPrinter.h"
#include "tests/reports/printengine/PreviewFixture.h"
#include "reports/printengine/preview/FindForm.h"
#include "reports/printengine/preview/PageFinder.h"
#include "reports/printengine/preview/PreviewForm.h"
#include "reports/printengine/preview/ZoomChoice.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QApplication>
#include <QTest>

#include <QLineEdit>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Shown(100) records three pages, loads them and shows the form; the label pads each number with
// two spaces.
TEST(PreviewForm, ShowsPageOneOfAllAtTheFirstZoom) {
    Shown s(100);
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.form.pageCount(), 3);
    EXPECT_EQ(s.form.pageDrawn(), 1);
    EXPECT_EQ(s.form.CurPage->text(), "Page  1 of  3");
    EXPECT_EQ(s.form.ZoomList->currentText(), "100%");
    EXPECT_DOUBLE_EQ(s.form.zoom(), 1.0);
    EXPECT_EQ(s.form.CloseBtn->text(), "Close");
}

// FirstEntry maps the engine's ZoomPercent to a zoom-list index: 100, 0 and 110 all give entry 5,
// 50 gives 0, 200 gives 8, -1 and -2 give the fit entries, and -3 gives -1.
TEST(PreviewForm, FirstZoomEntries) {
    const std::pair<int, int> cases[] = {{100, 5}, {0, 5}, {110, 5}, {50, 0}, {200, 8},
                                         {-1, ZoomChoice::kFullPage}, {-2, ZoomChoice::kPageWidth},
                                         {-3, -1}};
    for (const auto& [percent, entry] : cases)
        EXPECT_EQ(ZoomChoice::FirstEntry(static_cast<std::int16_t>(percent)), entry) << percent;
}

// Full Page divides the height left under the panel (9000 - 645 = 8355) by the page height 15840
// and subtracts 0.05. Page Width divides the inner width 12000 by 12240, with no scroll bar
// subtracted. With height 700 the fraction is (700 - 645) / 15840 - 0.05, which is below zero, and
// the zoom is held at 0.1.
TEST(PreviewForm, FitZoomsAndTheSmallestZoom) {
    ZoomChoice::Window w;
    w.innerWidth = 12000;
    w.innerHeight = 9000;
    w.panelHeight = 645;
    w.vScrollWidth = w.hScrollHeight = 255;
    const ZoomChoice::Page letter{12240, 15840};
    EXPECT_DOUBLE_EQ(ZoomChoice::ZoomOf(ZoomChoice::kFullPage, w, letter), 8355.0 / 15840 - 0.05);
    EXPECT_DOUBLE_EQ(ZoomChoice::ZoomOf(ZoomChoice::kPageWidth, w, letter), 12000.0 / 12240 - 0.05);
    w.innerHeight = 700;
    EXPECT_DOUBLE_EQ(ZoomChoice::ZoomOf(ZoomChoice::kFullPage, w, letter), 0.1);
}

// Going from 50% to 200% doubles both sides, so the page is four times as wide, give or take 4
// pixels of rounding. setCurrentIndex alone does not emit QComboBox::activated, so invokeMethod
// emits it as a user's pick would.
TEST(PreviewForm, ZoomStepsRedrawThePageAtItsNewSize) {
    Shown s(50);
    const int width50 = s.form.PageImg->width();
    s.form.ZoomList->setCurrentIndex(8);  // 200%
    QMetaObject::invokeMethod(s.form.ZoomList, "activated", Q_ARG(int, 8));
    EXPECT_DOUBLE_EQ(s.form.zoom(), 2.0);
    EXPECT_NEAR(s.form.PageImg->width(), 4 * width50, 4);
    EXPECT_TRUE(s.form.vScrollShown());
}

// PageDown steps one page and Ctrl+PageDown goes to the last; at the last page PageDown stays put.
// Ctrl+Shift+PageUp steps back only one page, while Ctrl+PageUp goes to the first.
TEST(PreviewForm, PageKeys) {
    Shown s(100);
    QWidget* page = s.form.PageImg;
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_EQ(s.form.pageDrawn(), 2);
    EXPECT_EQ(s.form.CurPage->text(), "Page  2 of  3");
    QTest::keyClick(page, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(s.form.pageDrawn(), 3);
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_EQ(s.form.pageDrawn(), 3);  // no page beyond the last
    QTest::keyClick(page, Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(s.form.pageDrawn(), 2);  // one page back only
    QTest::keyClick(page, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(s.form.pageDrawn(), 1);
}

// While the thumb is held, moving it changes only the label; releasing it draws the page the label
// names.
TEST(PreviewForm, DraggingThePageThumbMovesOnlyTheLabel) {
    Shown s(100);
    s.form.PageScroll->setSliderDown(true);
    s.form.PageScroll->setSliderPosition(3);
    EXPECT_EQ(s.form.CurPage->text(), "Page  3 of  3");
    EXPECT_EQ(s.form.pageDrawn(), 1);
    s.form.PageScroll->setSliderDown(false);
    EXPECT_EQ(s.form.pageDrawn(), 3);
}

// At 200% the page is taller than the window. Down takes the bar to its minimum, and Up then sets
// it to 250.
TEST(PreviewForm, ArrowKeysTakeThePageToItsEdges) {
    Shown s(200);
    ASSERT_TRUE(s.form.vScrollShown());
    QScrollBar* bar = s.form.VScroll;
    QTest::keyClick(s.form.PageImg, Qt::Key_Down);
    EXPECT_EQ(bar->value(), bar->minimum());  // the negative end: page bottom
    QTest::keyClick(s.form.PageImg, Qt::Key_Up);
    EXPECT_EQ(bar->value(), 250);
}

// After scrolling down, the page lies at a negative y. childAt at each control's centre must still
// return that control, so the strip, the page scroll and the vertical bar stay stacked above the
// page.
TEST(PreviewForm, TheStripStaysAboveThePageScrolledBeneathIt) {
    Shown s(200);
    ASSERT_TRUE(s.form.vScrollShown());
    QTest::keyClick(s.form.PageImg, Qt::Key_Down);
    ASSERT_LT(s.form.PageImg->y(), 0);  // the page has moved up under the strip
    for (QWidget* control : std::initializer_list<QWidget*>{s.form.ZoomList, s.form.PrintBtn, s.form.SaveBtn,
                                                            s.form.CloseBtn, s.form.PageScroll}) {
        const QPoint centre = control->mapTo(&s.form, control->rect().center());
        EXPECT_EQ(s.form.childAt(centre), control) << control->metaObject()->className();
    }
    const QPoint bar = s.form.VScroll->mapTo(&s.form, s.form.VScroll->rect().center());
    EXPECT_EQ(s.form.childAt(bar), s.form.VScroll);
}

// Page 1 holds only its NEWPAGE record, and page 2 has large text and a rule. darkPixels counts
// pixels whose grey level is below 128. Zoom entry 0 then redraws page 2 through the backward
// search, at a smaller size, so a lower count is expected.
TEST(PreviewForm, AFirstPageOfOnlyItsPageBreakDoesNotBlankTheNextPageOnARedraw) {
    TavelPrinter engine;
    engine.BeginDoc();
    engine.SetScaleMode(5);
    engine.ZoomPercent = 100;
    engine.NewPage();  // page 1 is its NEWPAGE record alone
    engine.SetFont("Arial", 24, 1);
    engine.Y = 1;
    engine.TextOut(1, "Page two is not blank");
    engine.LineOut(1, 2, 7, 2);
    engine.EndDoc();
    PreviewForm form;
    ASSERT_TRUE(form.Load());
    form.show();
    QCoreApplication::processEvents();
    QTest::keyClick(form.PageImg, Qt::Key_PageDown);
    ASSERT_EQ(form.pageDrawn(), 2);
    const auto darkPixels = [&] {
        const QImage page = form.PageImg->pixmap().toImage();
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(darkPixels(), 100);
    // A zoom change draws the same page again: its search runs backward.
    form.ZoomList->setCurrentIndex(0);
    QMetaObject::invokeMethod(form.ZoomList, "activated", Q_ARG(int, 0));
    EXPECT_EQ(form.pageDrawn(), 2);
    EXPECT_GT(darkPixels(), 25);
}

// The header is record 1, so the NEWPAGE is record 2, the text record 3 and the end record 4.
// Whatever the start position, page 1 is found at record 2 and page 2 at record 3. Asking for page
// 3 from record 3 with page 2 drawn gives 5, one past the last record.
TEST(PreviewForm, TheBackwardSearchReadsRecordTwo) {
    TavelPrinter engine;
    engine.BeginDoc();
    engine.NewPage();                         // record 2, page 1
    engine.TextOut(1, "two");                 // record 3, page 2
    engine.EndDoc();                          // record 4, page 2
    RecordFile file;
    ASSERT_TRUE(file.Open(engine.PrintFile(), RecordFile::Mode::ReadOnly));
    const struct {
        std::int64_t position;
        std::int16_t target, drawn;
        std::int64_t start;
    } cases[] = {{5, 2, 2, 3}, {4, 1, 2, 2}, {5, 1, 2, 2}, {2, 2, 0, 3}, {3, 3, 2, 5}};
    for (const auto& c : cases) {
        file.Seek(c.position);
        EXPECT_EQ(PageFinder::FindPageStart(file, c.target, c.drawn, 4), c.start)
            << "from " << c.position << " to page " << c.target;
    }
}

// FakePrinters offers one printer, and with no print dialog and a set page range any print would
// land in its log. Space and Return on the Print button leave the log empty and send focus back to
// the page. Esc from the zoom list closes the form with Accepted.
TEST(PreviewForm, OtherKeysDoNothingAndTheFocusGoesBackToThePageTillEscClosesIt) {
    platform::testing::FakePrinters printers{{{"Office"}}};
    Shown s(100);
    s.engine.ShowPrintDialog = false;
    s.engine.PrintFromPage = s.engine.PrintToPage = s.engine.PrintCopies = 1;
    s.form.PrintBtn->setFocus();
    QTest::keyClick(s.form.PrintBtn, Qt::Key_Space);
    QTest::keyClick(s.form.PrintBtn, Qt::Key_Return);
    EXPECT_TRUE(printers.log().empty());  // the button did not print
    EXPECT_EQ(QApplication::focusWidget(), s.form.PageImg);
    EXPECT_TRUE(s.form.isVisible());
    // Esc closes the window as its Close button does, wherever the focus.
    s.form.ZoomList->setFocus();
    QTest::keyClick(s.form.ZoomList, Qt::Key_Escape);
    EXPECT_FALSE(s.form.isVisible());
    EXPECT_EQ(s.form.result(), QDialog::Accepted);
    EXPECT_TRUE(printers.log().empty());
}

// FindNext's second argument asks for letter case to count. "page 2" is found on page 2, where
// more than a third of the mark's pixels must be yellow. The search then moves on to page 3 and
// wraps round to page 1. A text that is absent returns false and leaves the drawn page as it was.
TEST(PreviewForm, FindTurnsToTheNextPlaceOfTheTextAndMarksIt) {
    Shown s(100);
    EXPECT_TRUE(s.form.FindNext("page 2", false));
    EXPECT_EQ(s.form.pageDrawn(), 2);
    const QRect mark = s.form.foundMark();
    ASSERT_FALSE(mark.isEmpty());
    const QImage page = s.form.PageImg->pixmap().toImage();
    int yellow = 0;
    for (int y = mark.top(); y <= mark.bottom(); ++y)
        for (int x = mark.left(); x <= mark.right(); ++x) {
            const QColor c = page.pixel(x, y);
            yellow += c.red() > 200 && c.green() > 180 && c.blue() < 60;
        }
    EXPECT_GT(yellow, mark.width() * mark.height() / 3);  // marked between the letters
    // The next one is on the next page; then round to the first page.
    EXPECT_TRUE(s.form.FindNext("page", false));
    EXPECT_EQ(s.form.pageDrawn(), 3);
    EXPECT_TRUE(s.form.FindNext("PAGE 1", false));
    EXPECT_EQ(s.form.pageDrawn(), 1);
    EXPECT_FALSE(s.form.FindNext("PAGE 1", true));  // letter case counts when asked
    EXPECT_FALSE(s.form.FindNext("no such text", false));
    EXPECT_EQ(s.form.pageDrawn(), 1);
}

// Clicking FindBtn makes a FindForm child, which must pass LayoutFaults. Row 13 holds "(555)
// 123-4522" and is found on page 1 without any box. "Busy Lines" appears on no page, so exactly
// one box names it.
TEST(PreviewForm, TheFindWindowSaysWhenTheTextIsNowhere) {
    platform::testing::ScriptedMessageBoxes boxes;
    Shown s(100);
    ASSERT_TRUE(s.form.FindBtn->isVisible());
    s.form.FindBtn->click();
    FindForm* find = s.form.findChild<FindForm*>();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->isVisible());
    EXPECT_THAT(platform::testing::LayoutFaults(*find), ::testing::IsEmpty());
    find->FindText->setText("(555) 123-4522");
    find->FindNextBtn->click();
    EXPECT_EQ(s.form.pageDrawn(), 1);
    EXPECT_FALSE(s.form.foundMark().isEmpty());
    EXPECT_TRUE(boxes.shown().empty());
    find->FindText->setText("Busy Lines");
    find->FindNextBtn->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Find Text");
    EXPECT_EQ(boxes.shown()[0].text, "\"Busy Lines\" was not found in the report.");
}

// At Full Page and at 50 % the white page lies on a grey backdrop, with a
// darker shadow below and right of it, so its edge shows.
TEST(PreviewForm, ThePageLiesOnAGreyBackdropWithAShadow) {
    // -1 is Full Page and 50 is half size. Pixels are sampled on one row 40 pixels below the page
    // top: 6 left of the page for the backdrop, 2 inside its right edge, and 2 right of it for the
    // shadow. The pixel just below the bottom edge must match the shadow too.
    for (const std::int16_t zoom : {std::int16_t(-1), std::int16_t(50)}) {
        Shown s(zoom);
        ASSERT_TRUE(s.loaded);
        const QImage shot = s.form.grab().toImage();
        const QRect page(s.form.PageImg->mapTo(&s.form, QPoint(0, 0)), s.form.PageImg->size());
        const int middle = page.top() + 40;
        ASSERT_GT(page.left(), 8) << zoom;
        const QColor backdrop = shot.pixelColor(page.left() - 6, middle);
        const QColor inside = shot.pixelColor(page.right() - 2, middle);
        const QColor shadow = shot.pixelColor(page.right() + 2, middle);
        EXPECT_EQ(inside, QColor(Qt::white)) << zoom;
        EXPECT_LT(backdrop.lightness(), 200) << zoom;
        EXPECT_LT(shadow.lightness(), backdrop.lightness()) << zoom;
        EXPECT_EQ(shot.pixelColor(page.left() + 10, page.bottom() + 2), shadow) << zoom;
    }
}


}  // namespace
