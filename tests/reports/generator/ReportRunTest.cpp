// The Preview button: its checks, the engine it sets up, the title and
// report of each tab, the reports still to come, the page start of the
// listing reports, and the printer-error answer.
#include "tests/reports/generator/ReportWindowFixture.h"

#include "reports/printengine/PrintFileHeader.h"
#include "reports/printengine/TextMetrics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace {

class ReportRunTest : public ReportWindowTestBase {
protected:
    void SetUp() override {
        ReportWindowTestBase::SetUp();
        // The period dates in the report's subtitle are checked as US English text, such as "Jan
        // 05, 2024", so the default locale is fixed before any window opens.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        UseLog("reports/calllog-detail.txt");
    }
    // Decodes the print file's first record as its header; the fixture's Decode starts one record
    // in and never returns it. It reads the file of the latest run, so call it only after a
    // Preview that made an engine.
    PrintFileHeader Header() {
        const std::string bytes = PrintFileBytes();
        printfile::RecordBytes r{};
        std::copy_n(bytes.begin(), r.size(), r.begin());
        return PrintFileHeader::Decode(r);
    }
    // Every title comparison below goes through this, so it is trimmed on both ends first.
    std::string Title() { return printfile::TrimBoth(Header().Title); }
};

const char* const kNoLogTitle = "Cannot Find the Call Logs File";

// Each of the eight tabs must refuse to run on its own, with exactly one critical box and no
// commands, since the box list is cleared before every press.
TEST_F(ReportRunTest, NoCallLogOnAnyTab) {
    Open();
    // The log is removed only after Open, so the window loads normally and the missing file is met
    // by Preview alone.
    std::remove((dir / "CallLogs.txt").c_str());
    for (int tab = 1; tab <= 8; ++tab) {
        SelectTab(tab);
        boxes.Clear();
        EXPECT_TRUE(Preview().empty()) << tab;
        ASSERT_EQ(boxes.shown().size(), 1u) << tab;
        EXPECT_EQ(boxes.shown()[0].title, kNoLogTitle);
        EXPECT_EQ(boxes.shown()[0].text,
                  "If you are using a shared log then please make sure the file exists and reset the path "
                  "to the proper log folder.");
        EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    }
    EXPECT_EQ(window->PO, nullptr);
}

// Two kinds of bad period take different paths: a start of blanks counts as missing and gets a
// plain box with an empty title, while an empty end reaches the error box with Abort, Retry and
// Ignore.
TEST_F(ReportRunTest, MissingOrBadDates) {
    Open();
    SelectTab(7);
    SetPeriod("  ", "03/09/2024");
    EXPECT_TRUE(Preview().empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "");
    EXPECT_EQ(boxes.shown()[0].text, "Missing Start Date");
    EXPECT_EQ(window->PO, nullptr);

    boxes.Clear();
    SetPeriod("03/01/2024", "");
    // The scripted boxes answer Abort at once, so the run stops there; closer.shown staying 0 then
    // shows that no preview opened.
    boxes.Queue(platform::Answer::Abort);
    EXPECT_TRUE(Preview().empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Error 13: Type mismatch\r\nin Form fReport procedure cmdPrintQuery_Click.\r\n"
              "The error Occurred at line: 5");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::AbortRetryIgnore);
    EXPECT_EQ(window->PO, nullptr);
    EXPECT_EQ(closer.shown, 0);
}

TEST_F(ReportRunTest, EngineIsSetUpForTheReport) {
    Open();
    SelectTab(7);
    SetPeriod("01/05/2024", "02/01/2024");
    Preview();
    ASSERT_NE(window->PO, nullptr);
    const TavelPrinter& po = *window->PO;
    const PrintFileHeader h = Header();
    EXPECT_EQ(h.ScaleMode, 5);
    EXPECT_EQ(h.Orientation, 1);
    EXPECT_EQ(h.Spacing, 1.0);
    EXPECT_EQ(h.AutoHeadings, -1);
    EXPECT_EQ(h.AutoNewPage, -1);
    EXPECT_EQ(printfile::TrimBoth(h.AutoHeadingsFontName), "Arial");
    EXPECT_EQ(h.AutoHeadingsFontSize, 10);
    EXPECT_EQ(h.AutoHeadingsFontAttr, 1);
    EXPECT_EQ(printfile::TrimBoth(h.SubTitle), "Report Period: Jan 05, 2024 to Feb 01, 2024");
    EXPECT_EQ(Title(), "LOGGED CALLS DETAIL REPORT");
    EXPECT_TRUE(po.PreviewSizable);
    EXPECT_FALSE(po.ShowPreviewFind);
    EXPECT_TRUE(po.ShowPrintDialog);
    EXPECT_TRUE(po.ShowProgress);
    EXPECT_EQ(po.BottomMargin, 0.5);
    EXPECT_EQ(po.ZoomPercent, 100);
    EXPECT_EQ(po.CloseButtonCaption, "Close");
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The preview size follows the primary screen. For example, a 1920 by 1080 screen gives a
    // height of round(1080 × 15 × 0.96) = 15552 and a width of round(1920 × 15 × 0.72) = 20736.
    EXPECT_EQ(po.PreviewWindowHeight(), static_cast<int>(std::nearbyint(screen.height() * 15 * 0.96)));
    EXPECT_EQ(po.PreviewWindowWidth(), static_cast<int>(std::nearbyint(screen.width() * 15 * 0.72)));
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(closer.firstPage, 1);
    // The run must put back the normal pointer before it returns, even after the preview has
    // closed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the normal pointer after the run";
}

// The report procedures are replaced with recorders, so this test checks only which one each tab
// calls and the title it sets, not what gets drawn.
TEST_F(ReportRunTest, TitlesAndReportsOfTheTabs) {
    Open();
    ReportRun& run = *window->Run;
    std::string called;
    run.Process_DailySummary = [&] { called += "daily "; };
    run.Process_LineUsage = [&] { called += "usage "; };
    run.Print_BusyReport = [&] { called += "busy "; };
    run.Process_BusySummary = [&] { called += "busysummary "; };
    run.Print_Detail_Condensed = [&] { called += "condensed "; };
    run.Print_Lines = [&] { called += "lines "; };
    int cleared = 0;
    run.ClearCountTables = [&] { ++cleared; };
    SetPeriod("03/01/2024", "03/09/2024");
    // Tab 3 appears twice because its two option buttons pick different procedures, and on tab 7
    // the chart box turns the detail into the condensed summary.
    const struct {
        int tab;
        std::function<void(OptionsPanel&)> choose;
        const char* title;
        const char* report;
    } cases[] = {
        {1, {}, "DAILY CALL ANALYSIS REPORT", "daily "},
        {2, {}, "LINE USAGE SUMMARY REPORT", "usage "},
        {3, [](OptionsPanel& p) { p.Option1->click(); }, "ALL LINES BUSY REPORT", "busy "},
        {3, [](OptionsPanel& p) { p.Option2->click(); }, "ALL LINES BUSY REPORT", "busysummary "},
        {7, [](OptionsPanel& p) { p.chkChart->setChecked(true); }, "LOGGED CALLS SUMMARY REPORT", "condensed "},
        {8, {}, "LINE DETAILS REPORT", "lines "},
    };
    int runs = 0;
    for (const auto& c : cases) {
        SelectTab(c.tab);
        // Tabs with nothing to choose hold an empty std::function, which tests false and is
        // skipped.
        if (c.choose) c.choose(Panel());
        called.clear();
        Preview();
        ++runs;
        EXPECT_EQ(Title(), c.title) << c.tab;
        EXPECT_EQ(called, c.report) << c.tab;
        // The count tables must be cleared exactly once per press: after the third case, cleared
        // is 3.
        EXPECT_EQ(cleared, runs);
    }
    // A busy report kind that is neither: the engine is set up, nothing
    // is printed.
    SelectTab(3);
    // The kind is set in the state directly, past the option buttons, to reach the case that
    // neither button can produce.
    window->state.BusyReportKind = "Other";
    called.clear();
    Preview();
    EXPECT_EQ(Title(), "ALL LINES BUSY REPORT");
    EXPECT_EQ(called, "");
    EXPECT_EQ(closer.shown, 0) << "the reports to come show nothing yet";
    EXPECT_TRUE(boxes.shown().empty());
}

// closer.shown grows by one with each preview, so after tab t it equals t.
TEST_F(ReportRunTest, EveryTabPreviewsItsReport) {
    Open();
    SetPeriod("03/01/2024", "03/09/2024");
    for (int tab : {1, 2, 3}) {
        SelectTab(tab);
        // The log's garbled line asks once, on the first tab.
        boxes.Queue(platform::Answer::Ignore);
        Preview();
        EXPECT_NE(window->PO, nullptr);
        EXPECT_EQ(closer.shown, tab) << "tab " << tab;
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Only the first tab's run reads the log's garbled line and asks; the later tabs raise no box.
    EXPECT_NE(boxes.shown()[0].text.find("procedure Process_DailySummary."), std::string::npos);
    boxes.Clear();
    // A heading-like text, an empty box and a mixed text each fail as a line number. Each gives an
    // exclamation box and no preview, and each attempt enters tab 8 again from tab 1.
    for (const char* box : {"Line #", "", "2a"}) {
        SelectTab(8);
        Panel().Combo1->setEditText(box);
        Preview();
        EXPECT_EQ(closer.shown, 3) << "no line chosen: no report";
        ASSERT_EQ(boxes.shown().size(), 1u) << box;
        EXPECT_EQ(boxes.shown().back().text,
                  "No line # was selected.\r\nChoose a line # or check the \"All Lines\" option.");
        EXPECT_EQ(boxes.shown().back().title, kOwnEdition);
        EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Exclamation);
        boxes.Clear();
        SelectTab(1);
    }
    SelectTab(8);
    // A plain number passes, giving the fourth preview and no box.
    Panel().Combo1->setEditText("2");
    Preview();
    EXPECT_EQ(closer.shown, 4);
    EXPECT_TRUE(boxes.shown().empty());
}

// The checks run in order: no filter at all, then a seconds text with a leading blank, then an
// empty ring count. None of the failed presses stores anything, as the nullopt read shows.
TEST_F(ReportRunTest, AbandonedCallsChecksItsFiltersAndSavesThem) {
    Open();
    SelectTab(4);
    SetPeriod("03/01/2024", "03/09/2024");
    OptionsPanel& p = Panel();
    const auto lastBox = [&] { return boxes.shown().back().title + ": " + boxes.shown().back().text; };
    Preview();
    EXPECT_EQ(lastBox(), "Missing Filter: Please Choose One or More Options");
    // A second press with no filter produces no text at all.
    EXPECT_EQ(Texts(Preview()).size(), 0u) << "the document stays empty";
    p.chkNotLasting->setChecked(true);
    p.txtSeconds->setText(" 12");
    Preview();
    EXPECT_EQ(lastBox(), "Missing Filter (Time In Seconds): Please Enter a Valid Numberic Time In Seconds");
    p.txtSeconds->setText("12");
    p.chkRingCount->setChecked(true);
    p.txtRings->setText("");
    Preview();
    EXPECT_EQ(lastBox(), "Missing Filter (Rings): Please Enter a Valid Numberic Ring Count");
    EXPECT_EQ(closer.shown, 0);
    EXPECT_EQ(platform::userstore::Read(kOwnEdition, "Reports", "Select Seconds"), std::nullopt);

    boxes.Clear();
    p.chkNotLasting->setChecked(false);
    p.chkRingCount->setChecked(false);
    p.chkUnanswered->setChecked(true);
    Preview();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(Title(), "ABANDONED CALLS DETAIL REPORT");
    const auto stored = [](const char* key) {
        return platform::userstore::ReadOr(kOwnEdition, "Reports", key, "(missing)");
    };
    // The choices are saved as flags, and the seconds text "12" is saved even though its box is
    // unticked, while the rings text is saved empty.
    EXPECT_EQ(stored("Select Seconds"), "0");
    EXPECT_EQ(stored("Select Rings"), "0");
    EXPECT_EQ(stored("Select Answered"), "1");
    EXPECT_EQ(stored("Abandoned Seconds"), "12");
    EXPECT_EQ(stored("Abandoned Rings"), "");
}

// Tab 5 needs a name and tab 6 a number, and a box of blanks counts as empty. After a run with
// partial matching ticked, the state's PartialMatches must read false again.
TEST_F(ReportRunTest, SearchReportsNeedTheirTextAndClearPartialMatchesAfter) {
    Open();
    SetPeriod("03/01/2024", "03/09/2024");
    SelectTab(5);
    Preview();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Missing Search Criteria");
    EXPECT_EQ(boxes.shown()[0].text, "Please Enter a Name");
    SelectTab(6);
    Panel().tNameNumber->setText("   ");
    Preview();
    EXPECT_EQ(boxes.shown().back().text, "Please Enter a Number");
    EXPECT_EQ(closer.shown, 0);
    Panel().tNameNumber->setText("1234");
    Panel().chkPartial->setChecked(true);
    Preview();
    EXPECT_EQ(closer.shown, 1);
    EXPECT_EQ(Title(), "CALLER DETAIL REPORT");
    EXPECT_FALSE(window->state.PartialMatches);
}

// Preview is the default button: Enter on a control that takes no Enter of
// its own runs the report; Enter on another button is that button's.
TEST_F(ReportRunTest, EnterPressesPreview) {
    Open();
    SetPeriod("03/01/2024", "03/09/2024");
    SelectTab(6);
    Panel().tNameNumber->setText("1234");
    struct Case {
        QWidget* control;
        int runs;
    };
    // The first three controls do not use Enter themselves, so Enter falls to the default Preview
    // button. Enter on Preview presses it, and Enter on the help button presses help, which adds
    // no run.
    const Case cases[] = {{Panel().tNameNumber, 1},       {Panel().Option2, 1}, {Panel().chkPartial, 1},
                          {window->cmdPrintQuery, 1},     {window->cHelp, 0}};
    for (const Case& c : cases) {
        const int before = closer.shown;
        c.control->setFocus();
        QTest::keyClick(c.control, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(closer.shown - before, c.runs) << c.control->metaObject()->className();
        // After the help case no new run happens, so the title is still the one from the fourth
        // run.
        EXPECT_EQ(Title(), "CALLER DETAIL REPORT");
    }
    Panel().tNameNumber->setFocus();
    // After four runs in the loop, the keypad's Enter must give the fifth.
    QTest::keyClick(Panel().tNameNumber, Qt::Key_Enter);  // the keypad's
    EXPECT_EQ(closer.shown, 5);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ReportRunTest, TwoRunsGiveTheSameReportFromAFreshEngine) {
    Open();
    SelectTab(7);
    SetPeriod("03/01/2024", "03/04/2024");
    const std::vector<std::string> first = Texts(Preview());
    const std::string firstFile = window->PO->PrintFile();
    const std::vector<std::string> second = Texts(Preview());
    // Each press writes a new print file, yet the texts match, so the second run carries nothing
    // over from the first.
    EXPECT_NE(window->PO->PrintFile(), firstFile);
    EXPECT_EQ(first, second);
    EXPECT_EQ(closer.shown, 2);
}

TEST_F(ReportRunTest, NothingInThePeriodGivesTheFooterAlone) {
    Open();
    SelectTab(7);
    // A period with no logged calls leaves only the footer, whose last four texts are the zero
    // totals.
    SetPeriod("06/01/2025", "06/30/2025");
    std::vector<PrintFileCommand> commands = Preview();
    std::vector<std::string> texts = Texts(commands);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()),
              (std::vector<std::string>{"Total Calls", "Duration", "0", "00:00:00"}));
    // The footer is the document's first output: the page start runs just
    // before it and leaves the body font set.
    const PrintFileCommand* lastFont = nullptr;
    // This scans up to the footer's first text and keeps the last font set before it, which must
    // be the body font left by the page start.
    for (const auto& c : commands) {
        if (c.Cmd == "SETFONT") lastFont = &c;
        if (c.Cmd == "TEXTOUT" && c.Text == "Total Calls") break;
    }
    ASSERT_NE(lastFont, nullptr);
    EXPECT_EQ(lastFont->FontName, "Times New Roman");

    SelectTab(4);
    Panel().chkUnanswered->setChecked(true);
    Panel().oInOut[0]->click();
    texts = Texts(Preview());
    // Zero abandoned calls out of zero reads 0%, not an error.
    EXPECT_EQ(texts.back(), "0 of 0  (0%)");
    SetPeriod("03/01/2024", "03/09/2024");
    Panel().chkUnanswered->setChecked(false);
    Panel().chkNotLasting->setChecked(true);
    Panel().txtSeconds->setText("0");
    texts = Texts(Preview());
    // Nine calls fall in the March period, and none lasts less than 0 seconds, so the result is "0
    // of 9".
    EXPECT_EQ(texts.back(), "0 of 9  (0%)");
}

TEST_F(ReportRunTest, LongReportsBreakPagesUnderTheHeadings) {
    std::string log;
    // The generated log has 120 calls, 40 per day on days 1 to 3. For example, i = 45 gives day 2,
    // 09:45am, number 123-0045 and the name "Caller 45" padded to 40 columns.
    for (int i = 0; i < 120; ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "03/%02d/2024 09:%02dam     (555) 123-%04d %-40s 1   In     0:10 Yes   2 \r\n",
                      1 + i / 40, i % 60, i, ("Caller " + std::to_string(i)).c_str());
        log += line;
    }
    qvtest::WriteFile(dir / "CallLogs.txt", log);
    Open();
    SelectTab(7);
    SetPeriod("03/01/2024", "03/31/2024");
    const std::vector<PrintFileCommand> commands = Preview();
    int pages = 0, rows = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const PrintFileCommand& c = commands[i];
        // Each "Date: " text starts a page heading. The page number comes two commands later, the
        // rules are counted up to the "Line" column head, and that head must sit at 1.4 inches on
        // the same page.
        if (c.Cmd == "TEXTOUT" && c.Text.rfind("Date: ", 0) == 0) {
            ++pages;
            // Every page: title, page number, period, then the two rules
            // and the column heads at 1.4 inches.
            ASSERT_LT(i + 3, commands.size());
            EXPECT_EQ(commands[i + 2].Text, "Page: " + std::to_string(pages));
            int rules = 0;
            std::size_t j = i + 1;
            for (; j < commands.size() && commands[j].Text != "Line"; ++j) rules += commands[j].Cmd == "LINEOUT";
            EXPECT_EQ(rules, 2) << "page " << pages;
            ASSERT_LT(j, commands.size());
            EXPECT_DOUBLE_EQ(commands[j].Y, 1.4);
            EXPECT_EQ(commands[j].Page, pages);
        }
        if (c.Cmd == "TEXTOUT" && c.Text.rfind("Caller ", 0) == 0) {
            ++rows;
            // An 11-inch page less the 0.5-inch bottom margin puts the last row at 10.5 inches at
            // most.
            EXPECT_LE(c.Y, 11 - 0.5) << "rows stay above the bottom margin";
            EXPECT_GT(c.Y, 1.4);
        }
    }
    EXPECT_GE(pages, 2);
    EXPECT_EQ(rows, 120);
    // The preview's page count must match the number of headings counted in the file.
    EXPECT_EQ(closer.pages, pages);
}

TEST_F(ReportRunTest, PrinterErrorAsksToRetryOrCancel) {
    Open();
    bool resume = false;
    boxes.Queue(platform::Answer::Retry);
    // The same flag is reused for both calls, so the Cancel answer must clear the true left by
    // Retry.
    window->Run->PO_OnPrinterError(resume);
    EXPECT_TRUE(resume);
    boxes.Queue(platform::Answer::Cancel);
    window->Run->PO_OnPrinterError(resume);
    EXPECT_FALSE(resume);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "Printer Error");
    EXPECT_EQ(boxes.shown()[0].text, "THE PRINTER IS NOT READY OR NO PRINTER IS INSTALLED.");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::RetryCancel);
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
}

TEST(PageHelpers, ChartMaxAndHourLabels) {
    const std::pair<int, int> tops[] = {{-5, 10}, {0, 10}, {10, 10}, {11, 20}, {41, 50}, {50, 50},
                                        {51, 100}, {99, 100}, {100, 200}, {101, 200}, {250, 300}};
    // In this table, values up to 10 give 10, up to 50 round up to the next ten, up to 99 give
    // 100, and from 100 they go to the next hundred. So 41 gives 50, 51 gives 100, and 100 gives
    // 200.
    for (const auto& [largest, top] : tops) EXPECT_EQ(PageHeadings::ChartMax(largest), top) << largest;
    // The AM or PM suffix follows the starting hour, so 11 ends with "12:00 AM", and any hour
    // outside 0 to 23 gives an empty label.
    const std::pair<int, const char*> hours[] = {
        {0, "12:00 - 1:00 AM"},  {1, "1:00 - 2:00 AM"},  {10, "10:00 - 11:00 AM"}, {11, "11:00 - 12:00 AM"},
        {12, "12:00 - 1:00 PM"}, {13, "1:00 - 2:00 PM"}, {22, "10:00 - 11:00 PM"}, {23, "11:00 - 12:00 PM"},
        {24, ""},                {-1, ""},
    };
    for (const auto& [hour, label] : hours)
        EXPECT_EQ(PageHeadings::HourLabel(static_cast<std::int16_t>(hour)), label) << hour;
}

TEST(PageHelpers, PeriodDates) {
    // This test has no fixture, so it sets the locale that the month names depend on itself.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(PeriodDateText({2024, 1, 5}), "Jan 05, 2024");
    EXPECT_EQ(PeriodDateText({2024, 12, 31}), "Dec 31, 2024");
}

}  // namespace
