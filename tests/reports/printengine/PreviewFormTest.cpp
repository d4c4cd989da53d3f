// The preview window offscreen: page count and label, first zoom, zoom
// steps, page keys, and a screenshot written to the build folder.
#include "reports/printengine/TavelPrinter.h"
#include "reports/printengine/preview/PreviewForm.h"
#include "reports/printengine/preview/ZoomChoice.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A three-page inch document with text, rules and a box on every page.
void RecordThreePages(TavelPrinter& engine, std::int16_t zoomPercent) {
    engine.BeginDoc();
    engine.SetScaleMode(5);
    engine.SetOrientation(1);
    engine.SetTitle("Preview");
    engine.ZoomPercent = zoomPercent;
    for (int page = 1; page <= 3; ++page) {
        engine.SetFont("Arial", 14, 1);
        engine.Y = 0.5;
        engine.TextOut(-1, "Daily Call Statistics page " + std::to_string(page));
        engine.LineOut(0.5, 1.0, 8.0, 1.0);
        engine.SetFont("Arial", 9, 0);
        for (int row = 0; row < 20; ++row) {
            engine.Y = 1.2 + row * 0.2;
            engine.TextOut(0.5, "  Line " + std::to_string(row + 1) + "   (555) 123-45" +
                                    std::to_string(10 + row));
        }
        engine.BoxOut(0.5, 6, 8, 9);
        if (page < 3) engine.NewPage();
    }
    engine.EndDoc();
}

struct Shown {
    explicit Shown(std::int16_t zoomPercent) {
        RecordThreePages(engine, zoomPercent);
        loaded = form.Load();
        form.show();
        QCoreApplication::processEvents();
    }
    TavelPrinter engine;
    PreviewForm form;
    bool loaded = false;
};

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

TEST(PreviewForm, FirstZoomEntries) {
    const std::pair<int, int> cases[] = {{100, 5}, {0, 5}, {110, 5}, {50, 0}, {200, 8},
                                         {-1, ZoomChoice::kFullPage}, {-2, ZoomChoice::kPageWidth},
                                         {-3, -1}};
    for (const auto& [percent, entry] : cases)
        EXPECT_EQ(ZoomChoice::FirstEntry(static_cast<std::int16_t>(percent)), entry) << percent;
}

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

TEST(PreviewForm, ZoomStepsRedrawThePageAtItsNewSize) {
    Shown s(50);
    const int width50 = s.form.PageImg->width();
    s.form.ZoomList->setCurrentIndex(8);  // 200%
    QMetaObject::invokeMethod(s.form.ZoomList, "activated", Q_ARG(int, 8));
    EXPECT_DOUBLE_EQ(s.form.zoom(), 2.0);
    EXPECT_NEAR(s.form.PageImg->width(), 4 * width50, 4);
    EXPECT_TRUE(s.form.vScrollShown());
}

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

TEST(PreviewForm, DraggingThePageThumbMovesOnlyTheLabel) {
    Shown s(100);
    s.form.PageScroll->setSliderDown(true);
    s.form.PageScroll->setSliderPosition(3);
    EXPECT_EQ(s.form.CurPage->text(), "Page  3 of  3");
    EXPECT_EQ(s.form.pageDrawn(), 1);
    s.form.PageScroll->setSliderDown(false);
    EXPECT_EQ(s.form.pageDrawn(), 3);
}

TEST(PreviewForm, ArrowKeysTakeThePageToItsEdges) {
    Shown s(200);
    ASSERT_TRUE(s.form.vScrollShown());
    QScrollBar* bar = s.form.VScroll;
    QTest::keyClick(s.form.PageImg, Qt::Key_Down);
    EXPECT_EQ(bar->value(), bar->minimum());  // the negative end: page bottom
    QTest::keyClick(s.form.PageImg, Qt::Key_Up);
    EXPECT_EQ(bar->value(), 250);
}

TEST(PreviewForm, Screenshot) {
    Shown s(-2);
    const QString path = QString(QV_REPORTS_TEST_OUT) + "/preview-page1.png";
    ASSERT_TRUE(s.form.grab().save(path));
    // The page is drawn: some pixels of the picture are dark.
    const QImage page = s.form.PageImg->pixmap().toImage();
    int dark = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
}

}  // namespace
