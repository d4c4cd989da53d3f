// A recorded report printed the way a user prints it: the preview's Print
// button, the options dialog (printer, pages, copies) and the progress
// window, onto a queue of a CUPS server of the test's own and onto the
// PDF-file printer (also on a disk that fills); what arrives is read back
// as PDF.
#include "platform/Printers.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/printengine/preview/PreviewForm.h"
#include "reports/printengine/print/PrintOptForm.h"
#include "tests/reports/printengine/PrintTestSupport.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/SmallDisk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Presses Print and answers the options dialog.
void PrintFromThePreview(PreviewForm& preview, const char* printer, const char* from, const char* to,
                         const char* copies) {
    printtest::WhenShown<PrintOptForm>([=](PrintOptForm& dialog) {
        dialog.PrinterList->setCurrentIndex(dialog.PrinterList->findText(printer));
        dialog.FromPageEdit->setText(from);
        dialog.ToPageEdit->setText(to);
        dialog.CopiesEdit->setText(copies);
        dialog.OKBtn->click();
    });
    preview.PrintBtn->click();
}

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
    void PrintFromThePreview(const char* printer, const char* from, const char* to, const char* copies) {
        ::PrintFromThePreview(preview, printer, from, to, copies);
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

// A desktop whose default queue takes US Letter only: the report is laid
// out on that sheet, breaks its pages before the sheet's bottom margin and
// prints on Letter there and on a queue that offers A4 besides.
class PrintOnTheQueuesSheetTest : public ::testing::Test {
protected:
    PrintOnTheQueuesSheetTest()
        : server({{"QvLetter", {"Letter"}, "Letter", true}, {"QvTwoSizes", {"A4", "Letter"}, "Letter"}}) {}
    void SetUp() override {
        ASSERT_TRUE(qvtest::HavePoppler()) << "poppler-utils is needed (scripts/install-deps.sh)";
        if (!server.running()) GTEST_SKIP() << "no CUPS server: " << server.why();
        platform::printing::SetPrinters(nullptr);  // the current printer: this server's default
    }
    void TearDown() override { platform::printing::SetPrinters(nullptr); }

    // Rows "R1", "R2"... every line from an inch down, as a report writes
    // them, until the third page begins; the last row of page 1.
    std::string RecordRows() {
        engine.BeginDoc();
        engine.SetScaleMode(5);
        engine.SetOrientation(1);
        engine.BottomMargin = 0.5;
        engine.SetAutoNewPage(true);
        engine.SetFont("Arial", 9, 0);
        engine.Y = 1;
        std::string lastOnPageOne;
        for (int row = 1; engine.Page < 3; ++row) {
            const std::string name = "R" + std::to_string(row);
            engine.TextOut(1, name);
            if (engine.Page == 1) {
                lastOnPageOne = name;
                lastY = engine.Y;
            }
            engine.NewLine();
        }
        engine.EndDoc();
        return lastOnPageOne;
    }

    qvtest::CupsTestServer server;
    platform::testing::ScriptedMessageBoxes boxes;
    TavelPrinter engine;
    PreviewForm preview;
    double lastY = 0;  // inches
};

TEST_F(PrintOnTheQueuesSheetTest, AReportIsLaidOutAndPrintedOnTheDefaultQueuesSheet) {
    const std::string last = RecordRows();
    EXPECT_EQ(engine.PageHeight(), 11);  // US Letter, 8.5 by 11 in
    EXPECT_EQ(engine.PageWidth(), 8);
    EXPECT_LE(lastY, 10.5);  // above the bottom margin
    EXPECT_GT(lastY, 10.3);
    ASSERT_TRUE(preview.Load());
    EXPECT_NEAR(preview.PageImg->height() / static_cast<double>(preview.PageImg->width()), 11 / 8.5, 0.01);
    preview.show();
    for (const char* queue : {"QvLetter", "QvTwoSizes"}) {
        PrintFromThePreview(preview, queue, "1", "1", "1");
        const auto jobs = server.WaitForJobs(queue == std::string("QvLetter") ? 1 : 2);
        ASSERT_FALSE(jobs.empty()) << queue;
        const std::string& job = jobs.back();
        EXPECT_NE(qvtest::PdfInfoField(job, "Page size").find("612 x 792"), std::string::npos)
            << queue << ": " << qvtest::PdfInfoField(job, "Page size");
        // The row stands where it was recorded, from the paper's edge, on
        // the printable part of the sheet.
        const qvtest::PdfWordBox place = qvtest::PdfWordPlace(job, last);
        EXPECT_NEAR(place.left, 72, 1) << queue;
        EXPECT_NEAR(place.top, lastY * 72, 3) << queue;
        EXPECT_LT(place.bottom, 792 - 18) << queue;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// Printed from the preview to a PDF file that exists, on a disk with 8 KB
// left: the user agrees to replace it, the print stops with a box that
// says why, and the PDF that was there stays as it was.
TEST(PrintToAFullDisk, TheBoxSaysWhyAndThePdfThatWasThereStays) {
    if (!qvtest::SmallDisk::Inside()) return qvtest::SmallDisk::RunThisTestInside();
    platform::testing::ScriptedMessageBoxes boxes;
    platform::testing::ScriptedFileDialogs dialogs;
    qvtest::SmallDisk disk(64);
    const std::string old = "%PDF-1.4 yesterday's report";
    ASSERT_TRUE(disk.NearlyFullWith("daily.pdf", old, 8192));
    TavelPrinter engine;
    printtest::RecordPages(engine, 20, 40, "DAILY CALL ANALYSIS REPORT");
    engine.ShowProgress = true;
    PreviewForm preview;
    ASSERT_TRUE(preview.Load());
    preview.show();

    dialogs.Queue(disk / "daily.pdf");
    boxes.Queue(platform::Answer::Yes);  // replace it
    PrintFromThePreview(preview, "PDF File", "1", "20", "1");
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].title, "Printing Stopped");
    EXPECT_EQ(boxes.shown()[1].text, "The report could not be printed on PDF File.\r\n\r\nCannot write " +
                                         disk / "daily.pdf" + ": No space left on device");
    EXPECT_TRUE(qvtest::ReadFile(disk / "daily.pdf") == old) << "the PDF that was there was replaced";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disk.folder())) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"daily.pdf", "filler"}));
}

}  // namespace
