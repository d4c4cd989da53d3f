// Printing a recorded document on printers that log what they are asked
// to print: the options dialog, page ranges and copies, the printable-area
// offsets, printer faults retried or given up, other failures told, the
// progress window, and a print asked for while one runs.
#include "platform/Printers.h"
#include "platform/testing/FakePrinters.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/printengine/Declares.h"
#include "reports/printengine/MeasureSurface.h"
#include "reports/printengine/print/PrintOptForm.h"
#include "reports/printengine/print/PrintProgressForm.h"
#include "tests/reports/printengine/PrintTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::testing::FakePrinters;
using printtest::RecordPages;
using printtest::WhenShown;

class PrintingTest : public ::testing::Test {
protected:
    // "Office" is the default printer; "Margins" cannot reach a quarter
    // inch on every side; "A4" has an A4 sheet.
    FakePrinters printers{{{"Office"}, {"Margins", {12240, 15840, 360, 360}}, {"A4", {11900, 16840, 0, 0}}}};
    // Records every message box instead of showing it, and answers with queued answers. Tests read
    // shown() to see which boxes came up.
    platform::testing::ScriptedMessageBoxes boxes;
    TavelPrinter engine;

    // Turns the options dialog off, so PrintReport takes the range and copies set here as they
    // stand.
    void PrintWithoutDialog(std::int16_t from, std::int16_t to, std::int16_t copies) {
        engine.ShowPrintDialog = false;
        engine.PrintFromPage = from;
        engine.PrintToPage = to;
        engine.PrintCopies = copies;
        engine.PrintReport();
    }
    // The log lines of the Text calls that reached the fake printers.
    std::vector<std::string> Texts() { return printers.Lines("Text"); }
};

TEST_F(PrintingTest, TheDialogOffersAllPagesOneCopyAndTheEnginesPrinter) {
    RecordPages(engine, 5);
    engine.DefaultPrinter = "Margins";
    bool seen = false;
    // WhenShown runs the check once the modal dialog is up. Clicking Cancel inside it closes the
    // dialog and lets PrintReport return.
    WhenShown<PrintOptForm>([&](PrintOptForm& dialog) {
        seen = true;
        EXPECT_EQ(dialog.windowTitle(), "Print Options");
        EXPECT_EQ(dialog.FromPageEdit->text(), "1");
        EXPECT_EQ(dialog.ToPageEdit->text(), "5");
        EXPECT_EQ(dialog.CopiesEdit->text(), "1");
        // The list holds the three fixture printers, and the engine's DefaultPrinter is the one
        // selected.
        ASSERT_EQ(dialog.PrinterList->count(), 3);
        EXPECT_EQ(dialog.PrinterList->currentText(), "Margins");
        dialog.CancelBtn->click();
    });
    engine.PrintReport();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(printers.log().empty());  // Cancel prints nothing
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintingTest, AnEmptyOrUnknownPrinterNameSelectsTheCurrentOrNone) {
    RecordPages(engine, 1);
    PrintOptForm dialog;
    // A blank name selects the printer that is current, "Office".
    dialog.FillPrinterList("  ");
    EXPECT_EQ(dialog.PrinterList->currentText(), "Office");
    dialog.FillPrinterList("office");  // case counts
    EXPECT_EQ(dialog.PrinterList->currentIndex(), -1);
}

TEST_F(PrintingTest, NumberBoxesTakeDigitsOnlyAndTheirLengthLimit) {
    PrintOptForm dialog;
    dialog.show();
    dialog.FromPageEdit->clear();
    dialog.CopiesEdit->clear();
    // Letters are refused and the box takes three characters: 1, 2 and 3 go in, and the 4 is
    // refused by the length limit.
    QTest::keyClicks(dialog.FromPageEdit, "1a2b34");
    EXPECT_EQ(dialog.FromPageEdit->text(), "123");
    // 9 goes in, x is refused, and the first of the last two 9s fills the two-character limit, so
    // only "99" remains.
    QTest::keyClicks(dialog.CopiesEdit, "9x99");
    EXPECT_EQ(dialog.CopiesEdit->text(), "99");
    QTest::keyClick(dialog.CopiesEdit, Qt::Key_Backspace);
    EXPECT_EQ(dialog.CopiesEdit->text(), "9");
}

TEST_F(PrintingTest, OkTakesThePrinterPagesAndCopiesChosen) {
    RecordPages(engine, 5);
    WhenShown<PrintOptForm>([&](PrintOptForm& dialog) {
        dialog.PrinterList->setCurrentIndex(dialog.PrinterList->findText("A4"));
        dialog.FromPageEdit->setText("2");
        dialog.ToPageEdit->setText("3");
        dialog.CopiesEdit->setText("2");
        // OK writes the chosen printer, range and copies back into the engine fields checked
        // below.
        dialog.OKBtn->click();
    });
    engine.PrintReport();
    EXPECT_EQ(engine.DefaultPrinter, "A4");
    EXPECT_EQ(engine.PrintFromPage, 2);
    EXPECT_EQ(engine.PrintToPage, 3);
    EXPECT_EQ(engine.PrintCopies, 2);
    // Each copy is a job of its own, begun and ended separately.
    EXPECT_EQ(printers.Lines("BeginJob"), (std::vector<std::string>{"BeginJob Calls", "BeginJob Calls"}));
    EXPECT_EQ(printers.Lines("EndJob").size(), 2u);
}

TEST_F(PrintingTest, APageRangePrintsItsPagesWithABreakBetweenThemOnly) {
    // Five pages of one row each; only pages 2 and 3 go out.
    RecordPages(engine, 5, 1);
    PrintWithoutDialog(2, 3, 1);
    // Positions are in twips, 1440 to the inch. NewPage comes between the two pages only, never
    // before the first or after the last.
    EXPECT_EQ(printers.log(), (std::vector<std::string>{
                                  "BeginJob Calls",
                                  "Text 1440 1440 Arial 12 b: Page 2 title",
                                  "Line 1440 1872 10800 1872",
                                  "Text 2160 2160 Arial 9: Row 1 of page 2",
                                  "NewPage",
                                  "Text 1440 1440 Arial 12 b: Page 3 title",
                                  "Line 1440 1872 10800 1872",
                                  "Text 2160 2160 Arial 9: Row 1 of page 3",
                                  "EndJob",
                              }));
}

TEST_F(PrintingTest, TwoCopiesAreTwoJobsNamedWithTheTitle) {
    RecordPages(engine, 2, 1, "LINE DETAILS REPORT");
    PrintWithoutDialog(1, 2, 2);
    EXPECT_EQ(printers.Lines("BeginJob"),
              (std::vector<std::string>{"BeginJob LINE DETAILS REPORT", "BeginJob LINE DETAILS REPORT"}));
    // Two copies of two pages, each page with a title and one row: 2 × 2 × 2 = 8 texts.
    EXPECT_EQ(Texts().size(), 8u);
}

TEST_F(PrintingTest, FontsOfPagesOutsideTheRangeAreNotTaken) {
    engine.BeginDoc();
    engine.SetScaleMode(5);
    // The expected texts below show this attribute value as italic.
    engine.SetFont("Times New Roman", 14, 4);
    engine.TextOut(1, "one");
    engine.NewPage();
    engine.TextOut(1, "two");  // no font of its own
    engine.EndDoc();
    // The first run prints page 2 alone, and the second prints both pages.
    PrintWithoutDialog(2, 2, 1);
    PrintWithoutDialog(1, 2, 1);
    // Three texts: "two" from the first run, then "one" and "two" from the second.
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    // Page 1's font change is read and not replayed: page 2 alone comes in
    // the font the printer starts with.
    EXPECT_EQ(texts[0], "Text 1440 0 MS Sans Serif 8: two");
    EXPECT_EQ(texts[2], "Text 1440 0 Times New Roman 14 i: two");
}

TEST_F(PrintingTest, PositionsCountFromThePrintableAreaOfThePrinter) {
    engine.DefaultPrinter = "Margins";
    RecordPages(engine, 1, 1);
    // Entry 0 is the job's BeginJob, so entry 1 is the first text.
    PrintWithoutDialog(1, 1, 1);
    // A text recorded an inch from the paper's edge lands three quarters of
    // an inch into the printable area: an inch from the edge on paper.
    EXPECT_EQ(printers.log()[1], "Margins: Text 1080 1080 Arial 12 b: Page 1 title");
}

TEST_F(PrintingTest, ChoicesThatPrintNothingAreToldToTheUser) {
    RecordPages(engine, 3);
    const struct {
        std::int16_t from, to, copies;
    } cases[] = {{0, 0, 0}, {1, 3, 0}, {1, 0, 1}, {3, 2, 1}, {4, 9, 1}};
    for (const auto& c : cases) {
        boxes.Clear();
        PrintWithoutDialog(c.from, c.to, c.copies);
        ASSERT_EQ(boxes.shown().size(), 1u) << c.from << "-" << c.to << " x" << c.copies;
        EXPECT_EQ(boxes.shown()[0].title, "Print");
        // rfind from position 0 checks only that the text starts with this sentence.
        EXPECT_EQ(boxes.shown()[0].text.rfind("There is nothing to print.", 0), 0u);
    }
    EXPECT_TRUE(printers.log().empty());
}

TEST_F(PrintingTest, APrinterFaultIsRetriedWhileTheHandlerAsks) {
    RecordPages(engine, 1, 1);
    // The next two Text calls fail with error 482.
    printers.Fail("Text", 482, 2);
    int asked = 0;
    // The handler is asked once for each failure and resumes for up to five failures, so two
    // failures mean two asks and no abort.
    engine.OnPrinterError = [&](bool& resume) { resume = ++asked <= 5; };
    PrintWithoutDialog(1, 1, 1);
    EXPECT_EQ(asked, 2);
    // Title and row both print, the failed one on its retry.
    EXPECT_EQ(Texts().size(), 2u);  // the failed text printed on the retry
    EXPECT_FALSE(engine.PrintingAborted);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintingTest, AFaultNotRetriedEndsThePrintAndSendsWhatWasDone) {
    RecordPages(engine, 2, 1);
    // The NewPage between the two pages fails once, and the handler refuses to resume.
    printers.Fail("NewPage", 486, 1);
    engine.OnPrinterError = [](bool& resume) { resume = false; };
    // Two copies were asked for, but the refusal stops the second from starting.
    PrintWithoutDialog(1, 2, 2);
    EXPECT_TRUE(engine.PrintingAborted);
    EXPECT_EQ(printers.Lines("BeginJob").size(), 1u);  // no second copy
    EXPECT_EQ(printers.Lines("EndJob").size(), 1u);    // page 1 went out
    EXPECT_EQ(Texts().size(), 2u);
    EXPECT_TRUE(boxes.shown().empty());  // the handler has told the user
}

TEST_F(PrintingTest, AHandlerThatDoesNotAnswerRepeatsItsLastAnswer) {
    // One page with two rows; three Text calls fail.
    RecordPages(engine, 1, 2);
    printers.Fail("Text", 482, 3);
    int asked = 0;
    // Only the first call sets resume. The engine keeps the true it got, so all three failures are
    // retried and asked stays at 3, never reaching the false branch.
    engine.OnPrinterError = [&](bool& resume) {
        if (++asked == 1) resume = true;  // later calls leave it alone
        if (asked > 3) resume = false;
    };
    PrintWithoutDialog(1, 1, 1);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Texts().size(), 3u);
}

TEST_F(PrintingTest, ACancelAtTheMarginsStopsThePrint) {
    RecordPages(engine, 1);
    engine.OnPrinterError = [](bool& resume) { resume = false; };
    // The printable-area query fails before any job begins, so the refusal leaves no BeginJob in
    // the log.
    printers.Fail("Page", 484, 1);
    PrintWithoutDialog(1, 1, 1);
    EXPECT_TRUE(engine.PrintingAborted);
    EXPECT_TRUE(printers.Lines("BeginJob").empty());
}

TEST_F(PrintingTest, AFaultWithNobodyToAskIsToldAndEndsThePrint) {
    RecordPages(engine, 1);
    // With no OnPrinterError handler, the engine shows one box for the first EndJob failure and
    // stops. It does not go on to the other four.
    printers.Fail("EndJob", 482, 5);
    PrintWithoutDialog(1, 1, 1);
    EXPECT_TRUE(engine.PrintingAborted);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Printing Stopped");
    EXPECT_NE(boxes.shown()[0].text.find("fails EndJob"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(printers.Lines("AbortJob").size(), 1u);  // the job it would not take is dropped
}

TEST_F(PrintingTest, OtherFailuresStopThePrintWithABoxSayingWhy) {
    engine.BeginDoc();
    engine.SetScaleMode(5);
    // Only this text reaches the printer. The image fails before "After the chart" is printed.
    engine.TextOut(1, "Before the chart");
    engine.ImageOut("/nowhere/Chart.bmp", 1, 2, 0, 0);  // its own size: must be loaded
    engine.TextOut(1, "After the chart");
    engine.EndDoc();
    PrintWithoutDialog(1, 1, 1);
    // A file failure is not a printer fault, so PrintingAborted stays false while a box still
    // names the missing file.
    EXPECT_FALSE(engine.PrintingAborted);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Printing Stopped");
    EXPECT_NE(boxes.shown()[0].text.find("/nowhere/Chart.bmp"), std::string::npos);
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_EQ(printers.Lines("EndJob").size(), 1u);  // what was begun is ended
}

TEST_F(PrintingTest, ACancelledJobStopsQuietly) {
    RecordPages(engine, 1);
    // The first BeginJob reports the job cancelled. The log shows nothing else, not even for the
    // other two copies, and no box comes up.
    printers.CancelJobs(1);
    PrintWithoutDialog(1, 1, 3);
    EXPECT_EQ(printers.log(), std::vector<std::string>{"BeginJob cancelled"});
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintingTest, TheProgressWindowRunsOnePrintAndClosesAfterIt) {
    RecordPages(engine, 2);
    engine.ShowProgress = true;
    int barAtEnd = -1, frame = 0;
    int shownWindows = 0;
    // A fault asked about while the window is up reactivates it; that
    // starts nothing.
    printers.Fail("NewPage", 482, 1);
    engine.OnPrinterError = [&](bool& resume) {
        // Counts the visible progress windows and sends one an activation event. Frame records
        // that the window was laid out with a frame wider than zero.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PrintProgressForm*>(w); p && p->isVisible()) {
                ++shownWindows;
                QEvent activate(QEvent::WindowActivate);
                QApplication::sendEvent(p, &activate);
                frame = p->frameWidth();
            }
        resume = true;
    };
    WhenShown<PrintProgressForm>([&](PrintProgressForm& p) { barAtEnd = p.barWidth(); });
    PrintWithoutDialog(1, 2, 1);
    // One window while printing, and one job even after the activation.
    EXPECT_EQ(shownWindows, 1);
    EXPECT_EQ(printers.Lines("BeginJob").size(), 1u);
    EXPECT_GT(frame, 0);
    // After the print no progress window is left visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<PrintProgressForm*>(w) && w->isVisible());
}

TEST_F(PrintingTest, TheBarShowsTheShareOfTheWorkDone) {
    PrintProgressForm progress;
    progress.SetProgress(0.25);
    // The bar is the frame width times the share, rounded to the nearest pixel: a quarter of the
    // frame here.
    EXPECT_EQ(progress.barWidth(), static_cast<int>(std::lround(progress.frameWidth() * 0.25)));
    progress.SetProgress(1);
    EXPECT_EQ(progress.barWidth(), progress.frameWidth());
}

TEST_F(PrintingTest, APrintAskedForWhileOneRunsIsIgnored) {
    RecordPages(engine, 1, 1);
    printers.Fail("Text", 482, 1);
    // Runs mid-print, while a Text failure is being handled. The nested PrintReport starts no
    // second job.
    engine.OnPrinterError = [&](bool& resume) {
        EXPECT_TRUE(engine.printing());
        engine.PrintReport();  // the Print button pressed again meanwhile
        resume = true;
    };
    PrintWithoutDialog(1, 1, 1);
    EXPECT_EQ(printers.Lines("BeginJob").size(), 1u);
    // The print's end clears the printing state even though a second print was asked for during
    // it.
    EXPECT_FALSE(engine.printing());
}

TEST_F(PrintingTest, TheChosenPrintersSheetIsTheDocumentsPage) {
    printers.ClearLog();
    // The A4 fake printer is made current before the document begins, so BeginDoc takes its sheet.
    platform::printing::MakeCurrent("A4");
    engine.BeginDoc();
    engine.SetScaleMode(5);
    EXPECT_EQ(engine.PageWidth(), 8);    // 11900 twips
    EXPECT_EQ(engine.PageHeight(), 12);  // 16840 twips
    engine.TextOut(-1, "x");
    // The surface the engine measures on is as wide as the A4 sheet, in twips.
    EXPECT_EQ(engine.Surface().widthTwips(), 11900);
    engine.EndDoc();
}

}  // namespace
