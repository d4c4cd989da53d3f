// A recorded report printed the way a user prints it: the preview's Print
// button, the options dialog (printer, pages, copies) and the progress
// window, onto a queue of a CUPS server of the test's own and onto the
// PDF-file printer; what arrives is read back as PDF.
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/printengine/preview/PreviewForm.h"
#include "reports/printengine/print/PrintOptForm.h"
#include "tests/reports/printengine/PrintTestSupport.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/PdfFiles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class PrintToQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qvtest::HavePoppler()) << "poppler-utils is needed (scripts/install-deps.sh)";
        if (!server.running()) GTEST_SKIP() << "no CUPS server: " << server.why();
        printtest::RecordPages(engine, 3, 2, "DAILY CALL ANALYSIS REPORT");
        engine.ShowProgress = true;
        engine.ZoomPercent = 50;
        ASSERT_TRUE(preview.Load());
        preview.show();
    }
    // Presses Print and answers the options dialog.
    void PrintFromThePreview(const char* printer, const char* from, const char* to, const char* copies) {
        printtest::WhenShown<PrintOptForm>([=](PrintOptForm& dialog) {
            dialog.PrinterList->setCurrentIndex(dialog.PrinterList->findText(printer));
            dialog.FromPageEdit->setText(from);
            dialog.ToPageEdit->setText(to);
            dialog.CopiesEdit->setText(copies);
            dialog.OKBtn->click();
        });
        preview.PrintBtn->click();
    }

    qvtest::CupsTestServer server;
    platform::testing::ScriptedMessageBoxes boxes;
    platform::testing::ScriptedFileDialogs dialogs;
    qvtest::TempDir dir;
    TavelPrinter engine;
    PreviewForm preview;
};

const std::vector<std::string> kPagesTwoAndThree = {
    "Page 2 title", "Row 1 of page 2", "Row 2 of page 2", "\f",
    "Page 3 title", "Row 1 of page 3", "Row 2 of page 3", "\f"};

TEST_F(PrintToQueueTest, AReportPrintedOnAQueueArrivesThereAsAPdf) {
    PrintFromThePreview("QvTest", "2", "3", "2");
    const auto jobs = server.WaitForJobs(2);
    ASSERT_EQ(jobs.size(), 2u);  // one job per copy
    for (const auto& job : jobs) {
        EXPECT_EQ(qvtest::PdfInfoField(job, "Pages"), "2");
        EXPECT_EQ(qvtest::PdfInfoField(job, "Title"), "DAILY CALL ANALYSIS REPORT");
        EXPECT_NE(qvtest::PdfInfoField(job, "Page size").find("(A4)"), std::string::npos);
        EXPECT_EQ(qvtest::PdfLines(job), kPagesTwoAndThree);
        // Recorded an inch from the paper's edge, printed there.
        EXPECT_NEAR(qvtest::PdfWordLeft(job, "Page"), 72, 1);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintToQueueTest, AQueueThatRefusesTheJobGoesToTheReportWindowsHandler) {
    int asked = 0;
    engine.OnPrinterError = [&](bool& resume) { resume = ++asked < 2; };
    PrintFromThePreview("QvRefusing", "1", "3", "1");
    EXPECT_EQ(asked, 2);  // Retry, then Cancel
    EXPECT_TRUE(engine.PrintingAborted);
    EXPECT_TRUE(server.Jobs().empty());
}

TEST_F(PrintToQueueTest, TheSameReportPrintedToAPdfFile) {
    dialogs.Queue(dir / "daily.pdf");
    PrintFromThePreview("PDF File", "2", "3", "1");
    EXPECT_EQ(qvtest::PdfInfoField(dir / "daily.pdf", "Pages"), "2");
    EXPECT_NE(qvtest::PdfInfoField(dir / "daily.pdf", "Page size").find("612 x 792"), std::string::npos);
    EXPECT_EQ(qvtest::PdfLines(dir / "daily.pdf"), kPagesTwoAndThree);
    EXPECT_TRUE(server.Jobs().empty());
}

}  // namespace
