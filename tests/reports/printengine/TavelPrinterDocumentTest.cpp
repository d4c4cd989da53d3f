// The engine's document model: life cycle, page numbering, header
// rewrites, geometry, the print file's lifetime and printer errors.
#include "reports/printengine/Declares.h"
#include "platform/testing/FakePrinters.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/printengine/RecordFile.h"
#include "tests/reports/printengine/EngineFixture.h"

#include "common/RuntimeError.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

TEST_F(EngineTest, EndDocRightAfterBeginDocGivesOneEmptyPage) {
    // The fixture's document is ended with no output, leaving the header record and the ENDDOC
    // record.
    engine.EndDoc();
    EXPECT_EQ(engine.TotalPages(), 1);
    ASSERT_EQ(Bytes().size(), 2 * printfile::kRecordLength);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].Cmd, "ENDDOC");
    EXPECT_EQ(Commands()[0].Page, 1);
}

TEST_F(EngineTest, NewPageCarriesThePageItEndsAndTheNextTextTheNewOne) {
    // NEWPAGE records the page it closes, 3, and the engine's Page moves on to 4 for what follows.
    engine.Page = 3;
    engine.NewPage();
    EXPECT_EQ(engine.Page, 4);
    engine.TextOut(1, "next");
    const auto c = Commands();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].Cmd, "NEWPAGE");
    EXPECT_EQ(c[0].Page, 3);
    EXPECT_EQ(c[1].Page, 4);
}

TEST_F(EngineTest, SettingTheTitleRewritesOnlyItsFieldAndKeepsTheAppendPosition) {
    // Twenty text records follow the header before the title changes.
    for (int i = 0; i < 20; ++i) engine.TextOut(1, "row " + std::to_string(i));
    const std::string before = Bytes();
    engine.SetTitle("Line Usage");
    const std::string after = Bytes();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i < 122 || i > 221) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    EXPECT_EQ(after.substr(122, 100), PrintFileHeader::Field("Line Usage", 100));
    engine.TextOut(1, "after");
    // Header plus 20 texts puts the text written after the rewrite at record 22, so the rewrite
    // did not move the append position.
    ASSERT_EQ(Commands().size(), 21u);  // record 22
    EXPECT_EQ(Commands()[20].Text, "after");
}

// With no document begun, SetTitle throws error 52 and leaves Title empty.
TEST(TavelPrinterHeader, SetBeforeBeginDocFailsAndChangesNothing) {
    TavelPrinter engine;
    try {
        engine.SetTitle("Early");
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 52);
    }
    EXPECT_EQ(engine.Title(), "");
}

TEST_F(EngineTest, BeginDocWritesItsHeaderAndKeepsAutoNewPageAndSubTitleUnwritten) {
    const PrintFileHeader h = Header();
    EXPECT_EQ(h.Spacing, 1.3);
    // The title field is blank-filled, while the subtitle field is never written and stays zero
    // bytes.
    EXPECT_EQ(h.Title, std::string(100, ' '));
    EXPECT_EQ(h.SubTitle, std::string(200, '\0'));
    EXPECT_EQ(engine.Spacing(), 1.3);
    EXPECT_EQ(engine.AutoHeadingsFontSize(), 0);  // only the header holds 12
}

TEST_F(EngineTest, LetterPageInInchesRoundsHalvesToEven) {
    // 8.5 inches rounds to the even 8; 11 inches is exact.
    EXPECT_EQ(engine.PageWidth(), 8);  // 8.5
    EXPECT_EQ(engine.PageHeight(), 11);
}

TEST_F(EngineTest, TopMarginMovesYDownOnly) {
    engine.Y = 0.5;
    // Y at 0.5 is above the 1.2 margin and moves down to it. Y at 2 is below it and stays.
    engine.SetTopMargin(1.2);
    EXPECT_EQ(engine.Y, 1.2);
    engine.Y = 2;
    engine.SetTopMargin(1.2);
    EXPECT_EQ(engine.Y, 2);
}

TEST_F(EngineTest, FirstOutputRaisesOnNewPageBeforeItsOwnRecord) {
    std::vector<int> pages;
    engine.OnNewPage = [&](std::int16_t page) {
        pages.push_back(page);
        engine.LineOut(0, 1, 8, 1);
    };
    // NewLine and SetFont do not count as output, so OnNewPage is not raised for them.
    engine.NewLine();
    engine.SetFont("Arial", 9, 0);
    EXPECT_TRUE(pages.empty());
    engine.TextOut(1, "body");
    engine.TextOut(2, "more");
    // Raised once, by the first TextOut. The handler's LINEOUT is written before "body".
    ASSERT_EQ(pages, std::vector<int>{1});
    const auto c = Commands();
    // SETFONT, the handler's LINEOUT, "body" and "more".
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[1].Cmd, "LINEOUT");
    EXPECT_EQ(c[2].Text, "body");
}

TEST_F(EngineTest, AutomaticBreakWritesNewPageThenTheHandlersRecordsThenTheText) {
    // Breaks come when Y passes the page height, 11 inches here.
    engine.SetAutoNewPage(true);
    engine.TextOut(1, "first");
    engine.OnNewPage = [&](std::int16_t) {
        engine.Y = 0.5;
        engine.TextOut(0.5, "head");
        engine.Y = 1.0;
    };
    engine.Y = 10.9;  // above the 11-inch limit: no break
    engine.TextOut(1, "still page 1");
    engine.Y = 11.5;
    // Y 11.5 passes the limit. NEWPAGE for page 1 comes first, then "head" on page 2 from the
    // handler, then "moved" at the Y of 1.0 the handler left.
    engine.TextOut(1, "moved");
    const auto c = Commands();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[1].Text, "still page 1");
    EXPECT_EQ(c[2].Cmd, "NEWPAGE");
    EXPECT_EQ(c[2].Page, 1);
    EXPECT_EQ(c[3].Text, "head");
    EXPECT_EQ(c[3].Page, 2);
    EXPECT_EQ(c[4].Text, "moved");
    EXPECT_EQ(c[4].Y, 1.0);
}

TEST(TavelPrinterFile, IsOwnerOnlyAndGoesWithItsEngine) {
    std::string first;
    {
        TavelPrinter engine;
        engine.BeginDoc();
        first = engine.PrintFile();
        struct stat st {};
        ASSERT_EQ(::stat(first.c_str(), &st), 0);
        // The print file is readable and writable by its owner only. While the engine lives,
        // Declares::ActivePrinter points at it.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(Declares::ActivePrinter, &engine);
        engine.EndDoc();
        engine.BeginDoc();  // a new document replaces the old file
        EXPECT_NE(engine.PrintFile(), first);
        EXPECT_FALSE(qvtest::ReadFile(engine.PrintFile()).empty());
        struct stat gone {};
        // The second BeginDoc deleted the first document's file.
        EXPECT_NE(::stat(first.c_str(), &gone), 0);
        first = engine.PrintFile();
    }
    struct stat gone {};
    // Destroying the engine deletes its print file and clears ActivePrinter.
    EXPECT_NE(::stat(first.c_str(), &gone), 0);
    EXPECT_EQ(Declares::ActivePrinter, nullptr);
}

TEST_F(EngineTest, DestroyReportDeletesTheFile) {
    engine.EndDoc();
    const std::string path = engine.PrintFile();
    // DestroyReport deletes the print file without destroying the engine.
    engine.DestroyReport();
    struct stat gone {};
    EXPECT_NE(::stat(path.c_str(), &gone), 0);
}

// A Letter printer that fails its page query a given number of times.
struct FailingPrinter {
    // Makes the Letter printer's page query fail with the given error for the given number of
    // times.
    FailingPrinter(int error, int failures) { printers.Fail("Page", error, failures); }
    platform::testing::FakePrinters printers{{{"Letter"}}};
};

TEST(TavelPrinterPrinter, PrinterFaultIsRetriedWhileTheHandlerResumes) {
    FailingPrinter printer(482, 2);
    TavelPrinter engine;
    int raised = 0;
    // Resumes for up to four faults, so both failures are retried.
    engine.OnPrinterError = [&](bool& resume) { resume = ++raised < 5; };
    engine.BeginDoc();
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(engine.PrintingAborted);
    // With no SetScaleMode call the height comes back in twips: 15840 for Letter.
    EXPECT_EQ(engine.PageHeight(), 15840);
}

TEST(TavelPrinterPrinter, UnresumedFaultAbortsAndOutputDoesNothing) {
    // No handler is set, so the fault is not resumed and the engine aborts.
    FailingPrinter printer(484, 1);
    TavelPrinter engine;
    engine.BeginDoc();
    EXPECT_TRUE(engine.PrintingAborted);
    engine.TextOut(1, "ignored");
    engine.NewPage();
    // After the abort, output records nothing and MemoHeight gives 0.
    EXPECT_EQ(engine.MemoHeight(0, 1, "a b c"), 0);
    engine.EndDoc();
    // The file holds two records, as after an empty document.
    EXPECT_EQ(qvtest::ReadFile(engine.PrintFile()).size(), 2 * printfile::kRecordLength);
}

TEST(TavelPrinterPrinter, OtherErrorsEndTheQuerySilently) {
    // Error 7 is not treated as a printer fault. The handler is not called, nothing is aborted,
    // and the query gives 0.
    FailingPrinter printer(7, 1);
    TavelPrinter engine;
    int raised = 0;
    engine.OnPrinterError = [&](bool&) { ++raised; };
    engine.BeginDoc();
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(engine.PrintingAborted);
    EXPECT_EQ(engine.PageHeight(), 0);
}

}  // namespace

namespace {

// A record with every byte set to value, so any byte read back tells which record it came from.
printfile::RecordBytes Filled(std::uint8_t value) {
    printfile::RecordBytes r{};
    r.fill(value);
    return r;
}

TEST(RecordFileBuffer, GatheredRecordsReadBackAsWrittenWhereverTheyWereChanged) {
    qvtest::TempDir dir;
    const std::string path = dir / "print.tmp";
    qvtest::WriteFile(path, "");
    RecordFile writer;
    ASSERT_TRUE(writer.Open(path, RecordFile::Mode::ReadWrite));
    for (std::uint8_t n = 1; n <= 5; ++n) writer.Append(Filled(n));
    // Length counts appended records still gathered in memory: 5 × 422 bytes.
    EXPECT_EQ(writer.Length(), 5 * 422);  // gathered records count
    writer.Write(3, Filled(33));          // inside the gathered run
    writer.Write(1, Filled(11));
    // Writing record 1 leaves the position just after it, at 2.
    EXPECT_EQ(writer.position(), 2);
    writer.Seek(6);
    writer.Append(Filled(6));
    printfile::RecordBytes r{};
    ASSERT_TRUE(writer.Read(3, r));
    EXPECT_EQ(r[0], 33);
    RecordFile reader;
    ASSERT_TRUE(reader.Open(path, RecordFile::Mode::ReadOnly));
    // The reader is a separate RecordFile; FlushAll writes the gathered records out so it can read
    // all six.
    RecordFile::FlushAll();
    const std::uint8_t expected[] = {11, 2, 33, 4, 5, 6};
    for (int n = 1; n <= 6; ++n) {
        ASSERT_TRUE(reader.Read(n, r)) << n;
        EXPECT_EQ(r[421], expected[n - 1]) << n;
    }
    EXPECT_EQ(qvtest::ReadFile(path).size(), 6u * 422);
}

TEST(RecordFileBuffer, AGatheredWriteThatFailsIsReportedAndAbortDropsThePrintFileAtOnce) {
    platform::testing::ScriptedMessageBoxes boxes;
    TavelPrinter engine;
    engine.BeginDoc();
    engine.SetScaleMode(5);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default. Ignoring it makes
    // the write fail instead, and the previous handler is put back after the loop.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Limits the file to 100 records, so one of the gathered writes fails.
    small.rlim_cur = 100 * 422;
    ::setrlimit(RLIMIT_FSIZE, &small);
    boxes.Queue(platform::Answer::Abort);
    // Stops at the first box. The queued Abort answers it.
    for (int i = 0; i < 2000 && boxes.shown().empty(); ++i) engine.TextOut(1, "row " + std::to_string(i));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("Error 57:"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find("procedure TextOut."), std::string::npos);
    // Abort gave the report up: its print file is gone while the engine
    // still stands, and the texts that follow ask nothing more.
    struct stat info {};
    EXPECT_NE(::stat(engine.PrintFile().c_str(), &info), 0) << engine.PrintFile();
    for (int i = 0; i < 50; ++i) engine.TextOut(1, "after " + std::to_string(i));
    EXPECT_EQ(boxes.shown().size(), 1u);
}

}  // namespace
