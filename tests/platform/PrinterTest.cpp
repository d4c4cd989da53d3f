// The desktop's printers: the PDF-file printer (its save dialog, the
// replace question, the file it writes) and the print queues of a CUPS
// server of the test's own (their sheets, a job arriving as a PDF, a queue
// that refuses the job). PDFs are read back with poppler's pdfinfo and
// pdftotext.
#include "platform/Printers.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

using platform::printing::Orientation;
using platform::printing::PrinterError;
using platform::printing::PrintFont;

const PrintFont kArial{"Arial", 12};

// Two pages of text, a rule and a box, drawn an inch from the printable
// area's corner.
void PrintTwoPages(platform::printing::Printer& printer) {
    // Coordinates are in twips, 1440 to the inch, so (1440, 1440) is one inch right of and one
    // inch below the printable area's corner. The PDF checks later expect the word "First" at 72
    // points for this reason.
    printer.DrawText(1440, 1440, "First page heading", kArial);
    // A rule from one inch to five inches across (7200 twips), 360 twips, a quarter inch, below
    // the heading.
    printer.DrawLine(1440, 1800, 7200, 1800);
    printer.DrawText(1440, 2160, "Caller (555) 123-4567", kArial);
    // Ends the first page. pdftotext closes each page with a form feed, which is where the "\f"
    // entries in kTwoPagesText come from.
    printer.NewPage();
    // The box adds no text, so it leaves the extracted lines unchanged and only adds ink to the
    // second page.
    printer.DrawBox(1440, 1440, 7200, 4320);
    printer.DrawText(1440, 5040, "Second page text", kArial);
}

// Twenty pages of forty lines: more than a nearly full disk has room for.
void PrintManyPages(platform::printing::Printer& printer) {
    // Twenty pages of forty rows make 800 lines. Each line carries 1000 + page * 40 + row, so
    // every line differs, from 1000 on the first page to 1799 on the last.
    for (int page = 0; page < 20; ++page) {
        // NewPage runs before every page but the first, so the job has exactly twenty pages and no
        // blank one at the end.
        if (page > 0) printer.NewPage();
        // Rows are 300 twips apart, so the last row sits at 1440 + 39 * 300 = 13140 twips. That is
        // inside the 15840-twip height of a letter sheet.
        for (int row = 0; row < 40; ++row)
            printer.DrawText(1440, 1440 + row * 300, "Caller (555) 123-" + std::to_string(1000 + page * 40 + row),
                             kArial);
    }
}

// What PdfLines gives back for PrintTwoPages: the drawn texts in page order, each page closed by a
// form feed. The rule and the box contribute nothing.
const std::vector<std::string> kTwoPagesText = {"First page heading", "Caller (555) 123-4567", "\f",
                                                "Second page text", "\f"};

// Sorted so that comparisons do not depend on the order the directory lists its entries. An empty
// folder gives an empty vector.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a fresh temporary folder, scripted file and message dialogs, and an open PDF-file
// printer. Answers queued on dialogs and boxes are consumed in order, one per prompt the printer
// shows.
class PdfFilePrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Asserted rather than skipped, because these tests read the written PDFs back with
        // poppler's tools and mean nothing without them.
        ASSERT_TRUE(qvtest::HavePoppler()) << "poppler-utils is needed (scripts/install-deps.sh)";
        // Open returns a null pointer when the printer cannot be had, which the next check turns
        // into a failure.
        printer = platform::printing::printers().Open(platform::printing::kPdfFilePrinter);
        ASSERT_NE(printer, nullptr);
    }
    qvtest::TempDir dir;
    platform::testing::ScriptedFileDialogs dialogs;
    platform::testing::ScriptedMessageBoxes boxes;
    std::unique_ptr<platform::printing::Printer> printer;
};

// With no CUPS server in this fixture, the PDF printer is the whole list and the default. Asking
// MakeCurrent for an unknown name returns false and leaves the current printer as it was.
TEST_F(PdfFilePrinterTest, WithoutAServerOnlyThePdfPrinterIsThereAndIsTheDefault) {
    auto& system = platform::printing::printers();
    EXPECT_EQ(system.PrinterNames(), std::vector<std::string>{"PDF File"});
    EXPECT_EQ(system.DefaultPrinterName(), "PDF File");
    EXPECT_EQ(platform::printing::CurrentPrinter().DeviceName(), "PDF File");
    EXPECT_FALSE(platform::printing::MakeCurrent("No Such Printer"));
    EXPECT_EQ(platform::printing::CurrentPrinter().DeviceName(), "PDF File");
}

// Letter paper, 8.5 by 11 inches, is 12240 by 15840 twips. The PDF printer has no unprintable
// edge, so both offsets are 0, and landscape swaps the width and the height.
TEST_F(PdfFilePrinterTest, TheSheetIsTheMachinesPaperWithoutMargins) {
    const auto letter = printer->Page();
    EXPECT_EQ(letter.widthTwips, 12240);
    EXPECT_EQ(letter.heightTwips, 15840);
    EXPECT_EQ(letter.offsetXTwips, 0);
    EXPECT_EQ(letter.offsetYTwips, 0);
    printer->SetOrientation(Orientation::Landscape);
    EXPECT_EQ(printer->Page().widthTwips, 15840);
    ::setenv("PAPERSIZE", "a4", 1);
    // The sheet is read again after PAPERSIZE changes. The variable is set back to letter before
    // any check, so later tests see letter paper.
    printer->SetOrientation(Orientation::Portrait);
    const auto a4 = printer->Page();
    ::setenv("PAPERSIZE", "letter", 1);
    // A4 is 595 by 842 points, and at 20 twips to the point that is 11900 by 16840 twips.
    EXPECT_EQ(a4.widthTwips, 11900);
    EXPECT_EQ(a4.heightTwips, 16840);
}

TEST_F(PdfFilePrinterTest, AJobIsWrittenToTheFileTheUserNames) {
    dialogs.Queue(dir / "calls");  // the extension is added
    // BeginJob is what shows the save dialog, so the answer must be queued before it. The job
    // title becomes both the suggested file name and the PDF's Title.
    ASSERT_TRUE(printer->BeginJob("DAILY CALL ANALYSIS REPORT"));
    PrintTwoPages(*printer);
    printer->EndJob();

    // Exactly one dialog per job: the chosen name is not asked for again.
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const auto& asked = dialogs.requests().front();
    EXPECT_EQ(asked.title, "Print to PDF File");
    EXPECT_EQ(asked.fileName, "DAILY CALL ANALYSIS REPORT.pdf");
    EXPECT_EQ(asked.defaultExtension, ".pdf");
    ASSERT_FALSE(asked.filters.empty());
    EXPECT_EQ(asked.filters.front().second, "*.pdf");

    // Only the finished file is in the folder, with ".pdf" added to the name the user typed, and
    // no temporary file beside it.
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"calls.pdf"});
    const std::string calls = dir / "calls.pdf";
    EXPECT_EQ(qvtest::PdfInfoField(calls, "Pages"), "2");
    EXPECT_EQ(qvtest::PdfInfoField(calls, "Title"), "DAILY CALL ANALYSIS REPORT");
    // 612 by 792 points is letter paper at 72 points to the inch.
    EXPECT_NE(qvtest::PdfInfoField(calls, "Page size").find("612 x 792"), std::string::npos);
    EXPECT_EQ(qvtest::PdfLines(dir / "calls.pdf"), kTwoPagesText);
    // An inch from the printable area is an inch from the paper here.
    EXPECT_NEAR(qvtest::PdfWordLeft(dir / "calls.pdf", "First"), 72, 1);
}

// The first name chosen already exists. Answering No to the replace question makes the printer ask
// for a name again, and the second queued answer, new.pdf, receives the job.
TEST_F(PdfFilePrinterTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    qvtest::WriteFile(dir / "old.pdf", "keep me");
    dialogs.Queue(dir / "old.pdf");
    dialogs.Queue(dir / "new.pdf");
    boxes.Queue(platform::Answer::No);
    ASSERT_TRUE(printer->BeginJob("Report"));
    printer->DrawText(0, 0, "x", kArial);
    printer->EndJob();
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The question names the full path and breaks its line with CR LF.
    EXPECT_EQ(boxes.shown()[0].text, dir / "old.pdf" + " already exists.\r\nDo you want to replace it?");
    EXPECT_EQ(qvtest::ReadFile(dir / "old.pdf"), "keep me");
    EXPECT_EQ(qvtest::PdfInfoField(dir / "new.pdf", "Pages"), "1");
}

// Three ways a job ends without a file. A cancelled dialog (nullopt) makes BeginJob return false
// with no job open. AbortJob drops pages already drawn. Destroying the printer mid-job drops the
// job as well.
TEST_F(PdfFilePrinterTest, ACancelledNameOrAnAbortedJobLeavesNothing) {
    dialogs.Queue(std::nullopt);
    EXPECT_FALSE(printer->BeginJob("Report"));
    EXPECT_FALSE(printer->InJob());
    dialogs.Queue(dir / "aborted.pdf");
    ASSERT_TRUE(printer->BeginJob("Report"));
    printer->DrawText(0, 0, "x", kArial);
    printer->AbortJob();
    EXPECT_TRUE(FilesIn(dir.path()).empty());
    // A printer that goes away during a job drops it too.
    dialogs.Queue(dir / "gone.pdf");
    ASSERT_TRUE(printer->BeginJob("Report"));
    printer->DrawText(0, 0, "x", kArial);
    printer.reset();
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

// missing-folder was never made, so the failure comes from BeginJob itself, before anything is
// drawn. It arrives as PrinterError number 75, which is not counted as a printer fault.
TEST_F(PdfFilePrinterTest, AFolderThatCannotBeWrittenFailsTheJobAtItsStart) {
    dialogs.Queue(dir / "missing-folder/report.pdf");
    try {
        printer->BeginJob("Report");
        // FAIL returns from the test body; it is reached only when BeginJob throws nothing.
        FAIL() << "no error";
    } catch (const PrinterError& error) {
        EXPECT_EQ(error.number(), 75);
        EXPECT_FALSE(error.IsPrinterFault());
    }
}

TEST_F(PdfFilePrinterTest, APictureThatCannotBeLoadedIsAnError) {
    dialogs.Queue(dir / "p.pdf");
    ASSERT_TRUE(printer->BeginJob("Report"));
    try {
        // The picture file does not exist; DrawPicture throws PrinterError number 481 instead of
        // drawing nothing.
        printer->DrawPicture(dir / "none.bmp", 0, 0, 1440, 1440);
        FAIL() << "no error";
    } catch (const PrinterError& error) {
        EXPECT_EQ(error.number(), 481);
    }
    // The job is still open after the error, so it is aborted here.
    printer->AbortJob();
}

// A disk with 8 KB left: the job fails and says why, the PDF the user
// chose to replace stays as it was, and neither a new name nor the old one
// is left with a part-written file.
TEST_F(PdfFilePrinterTest, AFullDiskFailsTheJobAndKeepsTheFileItWasToReplace) {
    // When not yet inside SmallDisk's environment, RunThisTestInside takes over and this run
    // returns at once. Only the inner run does the work below.
    if (!qvtest::SmallDisk::Inside()) return qvtest::SmallDisk::RunThisTestInside();
    qvtest::SmallDisk disk(64);
    ASSERT_TRUE(disk.mounted());
    dialogs.Queue(disk / "calls.pdf");
    ASSERT_TRUE(printer->BeginJob("Report"));
    PrintTwoPages(*printer);
    // The first job runs while the disk still has room and gives the good two-page file. The
    // failing jobs must leave that file byte for byte intact.
    printer->EndJob();
    const std::string good = qvtest::ReadFile(disk / "calls.pdf");
    // After filling, only 8192 bytes remain, which is less than PrintManyPages's output needs.
    ASSERT_TRUE(disk.FillLeaving(8192));

    // calls.pdf exists, so it is replaced only after a Yes is queued for the replace question.
    // new.pdf does not exist, so no question comes and no answer is queued.
    for (const char* name : {"calls.pdf", "new.pdf"}) {
        SCOPED_TRACE(name);
        dialogs.Queue(disk / name);
        if (std::filesystem::exists(disk / name)) boxes.Queue(platform::Answer::Yes);  // replace it
        ASSERT_TRUE(printer->BeginJob("Report"));
        PrintManyPages(*printer);
        try {
            // BeginJob has already succeeded, so the lack of space must show up here, when the job
            // is finished.
            printer->EndJob();
            ADD_FAILURE() << "the job was taken as written";
        } catch (const PrinterError& error) {
            EXPECT_EQ(error.number(), 75);
            EXPECT_FALSE(error.IsPrinterFault());
            // The message names the path and ends with the system's text for ENOSPC.
            EXPECT_EQ(std::string(error.what()), "Cannot write " + disk / name + ": No space left on device");
        }
        // Unlike a job a CUPS queue refuses, a failed file write leaves no job open.
        EXPECT_FALSE(printer->InJob());
        EXPECT_TRUE(qvtest::ReadFile(disk / "calls.pdf") == good) << "the PDF that was there was replaced";
        EXPECT_EQ(qvtest::PdfInfoField(disk / "calls.pdf", "Pages"), "2");
        // Nothing is left from either attempt: no new.pdf and no part-written or temporary file,
        // only calls.pdf and the filler entry.
        EXPECT_EQ(FilesIn(disk.folder()), (std::vector<std::string>{"calls.pdf", "filler"}));
    }
}

// A test CUPS server with queues of its own. PrinterNames later shows QvRefusing and QvTest
// besides the two listed here, and QvTest is the server's default.
class CupsPrinterTest : public ::testing::Test {
protected:
    // Each entry lines up with a queue name, its sheet sizes and its default sheet, matching the
    // sheets EveryQueueTellsItsDefaultSheet expects for these two queues.
    CupsPrinterTest()
        : server({{"QvLetter", {"Letter"}, "Letter"}, {"QvTwoSizes", {"A4", "Letter"}, "Letter"}}) {}
    void SetUp() override {
        ASSERT_TRUE(qvtest::HavePoppler()) << "poppler-utils is needed (scripts/install-deps.sh)";
        // Skips, with the server's reason, rather than fails when no CUPS server could be started.
        if (!server.running()) GTEST_SKIP() << "no CUPS server: " << server.why();
        // TMPDIR is pointed at temp so that job files land where
        // AQueueThatRefusesTheJobIsAPrinterFault can check that none is left. TearDown restores
        // the old value, or unsets the variable if there was none.
        if (const char* t = std::getenv("TMPDIR")) previousTemp = t;
        ::setenv("TMPDIR", temp.path().c_str(), 1);
    }
    void TearDown() override {
        if (previousTemp.empty()) ::unsetenv("TMPDIR"); else ::setenv("TMPDIR", previousTemp.c_str(), 1);
    }
    qvtest::CupsTestServer server;
    qvtest::TempDir temp;  // where job files are made
    std::string previousTemp;
};

// The server's queues come first, in name order, and the PDF printer comes last.
TEST_F(CupsPrinterTest, TheServersQueuesComeFirstAndItsDefaultIsTheDefault) {
    auto& system = platform::printing::printers();
    EXPECT_EQ(system.PrinterNames(),
              (std::vector<std::string>{"QvLetter", "QvRefusing", "QvTest", "QvTwoSizes", "PDF File"}));
    EXPECT_EQ(system.DefaultPrinterName(), "QvTest");
}

// QvTest's own sheet is A4, 11900 by 16840 twips, not the machine's paper, with quarter-inch
// margins. Landscape swaps the two dimensions.
TEST_F(CupsPrinterTest, AQueueTellsItsOwnSheetAndMargins) {
    auto printer = platform::printing::printers().Open("QvTest");
    ASSERT_NE(printer, nullptr);
    const auto portrait = printer->Page();
    EXPECT_EQ(portrait.widthTwips, 11900);  // A4
    EXPECT_EQ(portrait.heightTwips, 16840);
    EXPECT_EQ(portrait.offsetXTwips, 360);  // a quarter inch
    EXPECT_EQ(portrait.offsetYTwips, 360);
    printer->SetOrientation(Orientation::Landscape);
    EXPECT_EQ(printer->Page().widthTwips, 16840);
    EXPECT_EQ(printer->Page().heightTwips, 11900);
}

// Each queue's sheet is its own default one, with its margins, whatever
// size the desktop's locale prefers.
TEST_F(CupsPrinterTest, EveryQueueTellsItsDefaultSheet) {
    struct Case {
        const char* queue;
        std::int32_t width, height;
    };
    // QvTwoSizes offers A4 too, but its default Letter is what it reports. QvTest reports A4.
    for (const Case& c : {Case{"QvLetter", 12240, 15840}, Case{"QvTwoSizes", 12240, 15840},
                          Case{"QvTest", 11900, 16840}}) {
        auto printer = platform::printing::printers().Open(c.queue);
        ASSERT_NE(printer, nullptr) << c.queue;
        const auto portrait = printer->Page();
        EXPECT_EQ(portrait.widthTwips, c.width) << c.queue;
        EXPECT_EQ(portrait.heightTwips, c.height) << c.queue;
        EXPECT_EQ(portrait.offsetXTwips, 360) << c.queue;
        EXPECT_EQ(portrait.offsetYTwips, 360) << c.queue;
        // In landscape the width becomes the portrait height. Both margins are 360, so the top
        // offset stays 360 after the turn.
        printer->SetOrientation(Orientation::Landscape);
        EXPECT_EQ(printer->Page().widthTwips, c.height) << c.queue;
        EXPECT_EQ(printer->Page().offsetYTwips, 360) << c.queue;
    }
}

TEST_F(CupsPrinterTest, AJobArrivesAtTheQueueAsAPdf) {
    auto printer = platform::printing::printers().Open("QvTest");
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(printer->BeginJob("LINE USAGE SUMMARY REPORT"));
    PrintTwoPages(*printer);
    printer->EndJob();
    // WaitForJobs waits for the given number of jobs at the server and returns paths to their
    // files, which poppler then reads.
    const auto jobs = server.WaitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(qvtest::PdfInfoField(jobs[0], "Pages"), "2");
    // The job uses the queue's A4 sheet, not the letter sheet the PDF-file printer writes.
    EXPECT_NE(qvtest::PdfInfoField(jobs[0], "Page size").find("(A4)"), std::string::npos);
    EXPECT_EQ(qvtest::PdfLines(jobs[0]), kTwoPagesText);
    // Positions count from the printable area, a quarter inch in.
    EXPECT_NEAR(qvtest::PdfWordLeft(jobs[0], "First"), 72 + 18, 1);
}

// The refusal shows up at EndJob as PrinterError number 482, a printer fault, with a message that
// names the queue.
TEST_F(CupsPrinterTest, AQueueThatRefusesTheJobIsAPrinterFault) {
    auto printer = platform::printing::printers().Open("QvRefusing");
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(printer->BeginJob("Report"));
    printer->DrawText(0, 0, "x", kArial);
    try {
        printer->EndJob();
        FAIL() << "the job was taken";
    } catch (const PrinterError& error) {
        EXPECT_EQ(error.number(), 482);
        EXPECT_TRUE(error.IsPrinterFault());
        EXPECT_NE(std::string(error.what()).find("QvRefusing"), std::string::npos) << error.what();
    }
    // The finished job is still held, to be offered again or dropped.
    EXPECT_TRUE(printer->InJob());
    // Offering the held job again fails the same way. AbortJob then drops it, leaving no job at
    // the server and no job file in TMPDIR.
    EXPECT_THROW(printer->EndJob(), PrinterError);
    printer->AbortJob();
    EXPECT_FALSE(printer->InJob());
    EXPECT_TRUE(server.Jobs().empty());
    EXPECT_TRUE(FilesIn(temp.path()).empty()) << "a job file was left behind";
}

}  // namespace
