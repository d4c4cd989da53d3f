// Saving a document as text: the export's columns, lines and pages against
// the byte layout and a stored golden file, the save dialog and the
// replace question, write failures, and saving after a print given up.
#include "platform/testing/FakePrinters.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/printengine/TextReportWriter.h"
#include "reports/printengine/preview/PreviewForm.h"
#include "tests/reports/printengine/PrintTestSupport.h"
#include "tests/support/TestEnv.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

// Each test gets a fake printer named Office, scripted file dialogs and message boxes that answer
// from what the test queues, a temporary folder and a fresh engine.
class TextExportTest : public ::testing::Test {
protected:
    platform::testing::FakePrinters printers{{{"Office"}}};
    platform::testing::ScriptedMessageBoxes boxes;
    platform::testing::ScriptedFileDialogs dialogs;
    qvtest::TempDir dir;
    TavelPrinter engine;

    // Scale mode 5 is the unit that ColumnsFollowTheDocumentUnit calls inches, so X positions
    // below are inches. In that unit X 0.5 is column 7 and X 2 is column 29.
    void Begin() {
        engine.BeginDoc();
        engine.SetScaleMode(5);
        engine.SetOrientation(1);
    }
    // TextOut takes only an X, so the line a text lands on comes from engine.Y, which must be set
    // first.
    void Text(double x, double y, const std::string& text) {
        engine.Y = y;
        engine.TextOut(x, text);
    }
    // A failed save is reported but does not stop the test; the comparison then runs on whatever
    // the file holds.
    std::string Export() {
        const std::string path = dir / "report.txt";
        EXPECT_TRUE(engine.SaveReport(path));
        return qvtest::ReadFile(path);
    }
    // Sorted, so comparisons do not depend on the order the directory is listed in.
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST_F(TextExportTest, TextsOfALineStandAtTheirColumns) {
    Begin();
    Text(0.5, 1, "A");
    Text(2, 1, "B");
    Text(0.5, 1.2, "C");
    engine.EndDoc();
    // X 0.5 is column 7, so six blanks precede A. A fills column 7, and B at X 2 is column 29,
    // leaving 21 blanks for columns 8 to 28. The next Y starts a new line.
    EXPECT_EQ(Export(), "\r\r\n" + Blanks(6) + "A" + Blanks(21) + "B\r\r\n" + Blanks(6) + "C\f\r\n");
}

TEST_F(TextExportTest, PagesAreSeparatedAndOnlyTextIsKept) {
    Begin();
    Text(0, 1, "one   ");  // trailing blanks are lost, column 1 at X 0
    engine.LineOut(0, 1, 8, 1);
    engine.BoxOut(0, 1, 8, 2);
    engine.SetFont("Arial", 12, 1);
    engine.NewPage();
    Text(0, 1, "two");
    engine.EndDoc();
    // Trailing blanks are dropped and lines, boxes and font changes add no characters. Each page
    // closes with a form feed and CR LF.
    EXPECT_EQ(Export(), "\r\r\none\r\n\r\n\f\r\ntwo\f\r\n");
}

TEST_F(TextExportTest, ATextLeftOfWhereTheLineStandsStartsANewLine) {
    Begin();
    Text(1, 1, "Caller name");
    Text(1.2, 1, "x");  // column 18 lies inside the first text
    engine.EndDoc();
    // X 1 is column 14 (13 blanks). X 1.2 falls inside "Caller name" (columns 14 to 24), so x
    // moves to a line of its own, after 16 blanks at column 17.
    EXPECT_EQ(Export(), "\r\r\n" + Blanks(13) + "Caller name\r\n" + Blanks(16) + "x\f\r\n");
}

TEST_F(TextExportTest, ADocumentNotEndedExportsOnlyItsClosingFormFeed) {
    Begin();
    Text(1, 1, "never ended");
    // Without EndDoc none of the recorded text reaches the file.
    EXPECT_EQ(Export(), "\f\r\n");
}

// A two-page call listing: a heading line, column heads, rows of five
// columns, a total that moves left of the last column, and page numbers.
void RecordListing(TavelPrinter& engine) {
    const char* names[] = {"SMITH JOHN", "O'NEIL MARY", "Unknown Name", "ACME PLUMBING", "CITY OF SPRINGFIELD"};
    engine.BeginDoc();
    engine.SetScaleMode(5);
    engine.SetOrientation(1);
    engine.SetTitle("LINE DETAILS REPORT");
    for (int page = 1; page <= 2; ++page) {
        engine.SetFont("Arial", 10, 1);
        engine.Y = 0.5;
        engine.TextOut(0.5, "Date: 05/09/2024");
        engine.TextOut(3.1, "LINE DETAILS REPORT");
        engine.TextOut(7.2, "Page: " + std::to_string(page));
        engine.Y = 1.1;
        for (const auto& [x, head] : {std::pair{0.5, "Line"}, {1.0, "Name"}, {4.0, "Number"}, {5.5, "Date"}, {6.7, "Time"}})
            engine.TextOut(x, head);
        engine.LineOut(0.5, 1.3, 8, 1.3);
        engine.SetFont("Times New Roman", 9, 0);
        for (int row = 0; row < 5; ++row) {
            // Rows stand 0.17 apart, so the five rows of a page fall on separate Y values.
            engine.Y = 1.4 + 0.17 * row;
            // The line number cycles through 1 to 4 and differs between the two pages.
            engine.TextOut(0.5, std::to_string(1 + (row + page) % 4));
            engine.TextOut(1.0, names[row]);
            engine.TextOut(4.0, "(555) 01" + std::to_string(page) + "-20" + std::to_string(10 + row));
            engine.TextOut(5.5, "05/0" + std::to_string(row + 1) + "/2024");
            // The trailing blanks of each time are dropped in the export.
            engine.TextOut(6.7, std::to_string(row + 8) + ":0" + std::to_string(row) + "am   ");
        }
        if (page == 2) {
            engine.Y = 2.5;
            engine.TextOut(6.7, "Total:");
            // X 6.0 lies left of "Total:" at 6.7 on the same Y, so the export breaks the line
            // before " 10".
            engine.TextOut(6.0, " 10");  // left of where the line stands
        }
        // NewPage only between the pages; EndDoc closes the second one.
        if (page == 1) engine.NewPage();
    }
    engine.EndDoc();
}

TEST_F(TextExportTest, AReportExportsAsTheGoldenFile) {
    RecordListing(engine);
    // The whole export is compared byte for byte, so any change in column arithmetic, line breaks
    // or page ends shows here.
    EXPECT_EQ(Export(), qvtest::DataFile("printing/line-details-export.txt"));
}

TEST_F(TextExportTest, ColumnsFollowTheDocumentUnit) {
    const TextReportWriter inches(5), twips(1), centimetres(7);
    // Negative positions clamp to column 1. 1440 twips (one inch) gives 14, as does 2.54
    // centimetres, so all three units agree on one inch.
    EXPECT_EQ(inches.ColumnOf(0.5), 7);
    EXPECT_EQ(inches.ColumnOf(2), 29);
    EXPECT_EQ(inches.ColumnOf(-3), 1);
    EXPECT_EQ(twips.ColumnOf(1440), 14);  // 14.4 rounds down
    EXPECT_EQ(centimetres.ColumnOf(2.54), 14);
}

TEST_F(TextExportTest, TheSaveDialogAsksForATextFile) {
    printtest::RecordPages(engine, 1);
    dialogs.Queue(dir / "calls");
    // An empty name opens the dialog. The answer "calls" has no extension, so ".txt" is added, and
    // PrintTextFile records the full path.
    EXPECT_TRUE(engine.SaveReport(""));
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const auto& asked = dialogs.requests()[0];
    EXPECT_EQ(asked.title, "Save Report");
    // The report's title, as Print to PDF proposes it.
    EXPECT_EQ(asked.fileName, "Calls.txt");
    EXPECT_EQ(asked.defaultExtension, ".txt");
    EXPECT_EQ(asked.filters, (std::vector<std::pair<std::string, std::string>>{
                                 {"Text Files (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(engine.PrintTextFile, dir / "calls.txt");
    EXPECT_EQ(Files(), std::vector<std::string>{"calls.txt"});
}

TEST_F(TextExportTest, CancelWritesNothing) {
    printtest::RecordPages(engine, 1);
    engine.PrintTextFile = "unchanged";
    // A name of only blanks also goes to the dialog. With no answer queued the save is given up:
    // PrintTextFile keeps its value and no file is made.
    EXPECT_FALSE(engine.SaveReport("  "));
    EXPECT_EQ(engine.PrintTextFile, "unchanged");
    EXPECT_TRUE(Files().empty());
}

TEST_F(TextExportTest, AFileItDidNotWriteIsReplacedOnlyWhenTheUserAgrees) {
    printtest::RecordPages(engine, 1);
    qvtest::WriteFile(dir / "notes.txt", "the user's notes");
    dialogs.Queue(dir / "notes.txt");
    dialogs.Queue(dir / "calls.txt");
    boxes.Queue(platform::Answer::No);
    // The first answer names a file the engine did not write, so a box asks. "No" sends the user
    // back to the dialog, whose second answer is calls.txt.
    EXPECT_TRUE(engine.SaveReport(""));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Save Report");
    EXPECT_EQ(qvtest::ReadFile(dir / "notes.txt"), "the user's notes");
    EXPECT_EQ(Files(), (std::vector<std::string>{"calls.txt", "notes.txt"}));
    // Saving again over the file it wrote itself asks nothing.
    dialogs.Queue(dir / "calls.txt");
    // Only the replace question shows boxes here, so the count staying at one proves no question
    // was asked.
    EXPECT_TRUE(engine.SaveReport(""));
    EXPECT_EQ(boxes.shown().size(), 1u);
    // A name given by the caller is written as it stands.
    EXPECT_TRUE(engine.SaveReport(dir / "notes.txt"));
    EXPECT_NE(qvtest::ReadFile(dir / "notes.txt"), "the user's notes");
}

TEST_F(TextExportTest, AFileThatCannotBeCreatedIsToldAndSaveFails) {
    printtest::RecordPages(engine, 1);
    // The folder does not exist, so the file cannot be created. Save returns false after one box
    // naming the path.
    EXPECT_FALSE(engine.SaveReport(dir / "no-folder/report.txt"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Save Report");
    EXPECT_NE(boxes.shown()[0].text.find("no-folder/report.txt"), std::string::npos);
}

TEST_F(TextExportTest, AWriteThatFailsHalfwayLeavesTheOldFileAndNoPartialOne) {
    printtest::RecordPages(engine, 40, 20);
    qvtest::WriteFile(dir / "report.txt", "older report");
    // Files may grow to 4 KiB only: the export fails part of the way.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, going past the limit makes the write fail with an error instead of
    // ending the test process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so the old one can be put back.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = engine.SaveReport(dir / "report.txt");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(qvtest::ReadFile(dir / "report.txt"), "older report");
    // No leftover partial or temporary file may remain beside the old one.
    EXPECT_EQ(Files(), std::vector<std::string>{"report.txt"});
}

TEST_F(TextExportTest, ThePreviewSavesAfterAPrintThatWasGivenUp) {
    printtest::RecordPages(engine, 1);
    PreviewForm preview;
    ASSERT_TRUE(preview.Load());
    printers.Fail("Page", 482, 1);
    // The handler declines to resume, so PrintReport gives up and sets PrintingAborted.
    engine.OnPrinterError = [](bool& resume) { resume = false; };
    engine.ShowPrintDialog = false;
    engine.PrintFromPage = engine.PrintToPage = engine.PrintCopies = 1;
    engine.PrintReport();
    ASSERT_TRUE(engine.PrintingAborted);
    dialogs.Queue(dir / "after.txt");
    preview.SaveBtn->click();
    // Saving through the preview's button clears the aborted flag, and the text still holds the
    // recorded page.
    EXPECT_FALSE(engine.PrintingAborted);
    EXPECT_NE(qvtest::ReadFile(dir / "after.txt").find("Row 1 of page 1"), std::string::npos);
}

}  // namespace
