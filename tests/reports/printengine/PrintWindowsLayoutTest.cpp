// The layout check over the print engine's windows: the preview at a fit
// zoom and scrolled at 200 %, the print options dialog and the progress
// window.
#include "platform/testing/FakePrinters.h"
#include "platform/testing/LayoutCheck.h"
#include "reports/printengine/preview/PreviewForm.h"
#include "reports/printengine/print/PrintOptForm.h"
#include "reports/printengine/print/PrintProgressForm.h"
#include "tests/reports/printengine/PrintTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::testing::LayoutFaults;
using ::testing::IsEmpty;


// Each test gets fresh fake printers and a fresh engine. Members are built in declaration order,
// so the printers exist before the engine is constructed.
class PrintWindowsLayout : public ::testing::Test {
protected:
    // Two fake printers, the second with a long name; the options dialog test below checks its
    // printer list's layout while it holds both.
    platform::testing::FakePrinters printers{{{"Office"}, {"Accounts Laser Printer (second floor)"}}};
    TavelPrinter engine;
};

TEST_F(PrintWindowsLayout, ThePreviewAtEachZoomAndScrolled) {
    printtest::RecordPages(engine, 12);
    // The first check below is labelled Full Page, the zoom the preview shows for -1.
    engine.ZoomPercent = -1;
    PreviewForm preview;
    // Asserted, since every later step needs the recorded pages loaded into the preview.
    ASSERT_TRUE(preview.Load());
    preview.show();
    // Lets the shown window finish its layout before the check reads the widgets' geometry.
    QCoreApplication::processEvents();
    EXPECT_THAT(LayoutFaults(preview), IsEmpty()) << "Full Page";
    // The second check's label says this index is 200 %. Setting the index in code does not emit
    // activated, so the signal is invoked by hand with the same index, as a user's choice would.
    preview.ZoomList->setCurrentIndex(8);
    QMetaObject::invokeMethod(preview.ZoomList, "activated", Q_ARG(int, 8));
    // Ctrl+PageDown goes to the last page, which the label check below confirms. Down and Right
    // then scroll the enlarged page so the check sees it off its origin.
    QTest::keyClick(preview.PageImg, Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(preview.PageImg, Qt::Key_Down);
    QTest::keyClick(preview.PageImg, Qt::Key_Right);
    // Each number in the page label comes after two blanks.
    EXPECT_EQ(preview.CurPage->text(), "Page  12 of  12");
    EXPECT_THAT(LayoutFaults(preview), IsEmpty()) << "200 %, last page, scrolled";
}

TEST_F(PrintWindowsLayout, ThePrintOptionsDialog) {
    // 120 pages and 99 copies put three-digit page numbers and a full two-digit copies value into
    // the boxes.
    printtest::RecordPages(engine, 120);
    PrintOptForm dialog;
    dialog.Copies = 99;
    dialog.FromPage = 1;
    dialog.ToPage = 120;
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_THAT(LayoutFaults(dialog), IsEmpty());
    // Opens the printer list so its popup is laid out and checked with the dialog. It is closed
    // again before the dialog goes.
    dialog.PrinterList->showPopup();
    EXPECT_THAT(LayoutFaults(dialog), IsEmpty()) << "with its list open";
    dialog.PrinterList->hidePopup();
}

TEST_F(PrintWindowsLayout, TheProgressWindow) {
    PrintProgressForm progress;
    // A share between 0 and 1, so the bar is drawn part way across its frame.
    progress.SetProgress(0.6);
    progress.show();
    QCoreApplication::processEvents();
    EXPECT_THAT(LayoutFaults(progress), IsEmpty());
    progress.hide();
}

}  // namespace
