// The report window's options panel: what each tab shows, the click
// handling of its options, the period shortcuts and the From/To calendar,
// and the choices it remembers.
#include "tests/reports/generator/ReportWindowFixture.h"

#include "reports/generator/calendar/fCalendar.h"
#include "reports/generator/calendar/MonthGrid.h"
#include "tests/reports/generator/ModalWatch.h"

#include "platform/Folders.h"
#include "platform/Help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <regex>

namespace {

// Two letters: V or H for whether the widget shows once the window does (isVisibleTo, so this
// works while the window is hidden), then E or D for enabled.
std::string State(const QWidget* w, const QWidget& window) {
    std::string s = w->isVisibleTo(&window) ? "V" : "H";
    s += w->isEnabled() ? "E" : "D";
    return s;
}

// The state followed by the caption in quotes, for example "VE'Both'".
template <typename Button>
std::string Captioned(const Button* b, const QWidget& window) {
    return State(b, window) + "'" + b->text().toStdString() + "'";
}

// What the options frames show, in one line.
std::string Look(fReport& window) {
    // When the abandoned frame is visible, the line covers only it and the options frame
    // fpFrame[1]. Tab 4 gives "abandoned VE 'Abandoned Calls' options HD". Otherwise it lists the
    // options frame's title and every option control.
    OptionsPanel& p = *window.Options;
    if (p.fpAbandoned->isVisibleTo(&window))
        return "abandoned " + State(p.fpAbandoned, window) + " '" + p.fpAbandoned->title().toStdString() +
               "' options " + State(p.fpFrame[1], window);
    return "'" + p.fpFrame[1]->title().toStdString() + "' chk:" + Captioned(p.chkChart, window) +
           " o1:" + Captioned(p.Option1, window) + " o2:" + Captioned(p.Option2, window) +
           " o3:" + Captioned(p.Option3, window) + " name:" + State(p.tNameNumber, window) +
           " label:" + Captioned(p.Label1, window) + " partial:" + State(p.chkPartial, window) +
           " combo:" + State(p.Combo1, window);
}

class OptionsPanelTest : public ReportWindowTestBase {};

TEST_F(OptionsPanelTest, EachTabShowsItsOptions) {
    // One expected line per tab, indexed by tab - 1.
    const char* const expected[] = {
        "'Daily Call Statistics Report' chk:VE'Include Graph' o1:VE'In Calls' o2:VE'Out Calls' o3:VE'Both' "
        "name:HE label:HE'' partial:HD combo:HE",
        "'Line Usage Statistics Report' chk:VE'Include Graph' o1:VE'In Calls' o2:VE'Out Calls' o3:VE'Both' "
        "name:HE label:HE'' partial:HD combo:HE",
        "'All Lines Busy Report' chk:HE'Include Graph' o1:VE'Busy Lines Occurance Listing' "
        "o2:VE'Busy Lines Stats Summary' o3:HD'Both' name:HE label:HE'' partial:HD combo:HE",
        "abandoned VE 'Abandoned Calls' options HD",
        "'By Name Report' chk:VD'Include Graph' o1:VE'In Calls' o2:VE'Out Calls' o3:VE'Both' "
        "name:VE label:VE'Name' partial:VE combo:HE",
        "'By Tel Number Report' chk:VD'Include Graph' o1:VE'In Calls' o2:VE'Out Calls' o3:VE'Both' "
        "name:VE label:VE'Number' partial:VE combo:HE",
        "'Call History Report' chk:VE'Condensed Summary Version' o1:VE'In Calls' o2:VE'Out Calls' "
        "o3:VE'Both' name:HE label:HE'' partial:HD combo:HE",
        "'By Line Number Report' chk:VE'All Lines (sorted)' o1:VE'In Calls' o2:VE'Out Calls' o3:VE'Both' "
        "name:HE label:HE'' partial:HD combo:VE",
    };
    fReport& w = Open();
    // Every tab from every other: what a tab shows does not depend on the
    // tab before (the direction options aside, which this unit enables).
    for (int from = 1; from <= 8; ++from)
        for (int tab = 1; tab <= 8; ++tab) {
            // The 56 ordered pairs of different tabs; each switch starts by selecting the from
            // tab.
            if (tab == from) continue;
            SelectTab(from);
            SelectTab(tab);
            std::string look = Look(w);
            // Label1 keeps the caption of the tab that last showed it.
            if (tab != 5 && tab != 6) look = std::regex_replace(look, std::regex("label:HE'[^']*'"), "label:HE''");
            EXPECT_EQ(look, expected[tab - 1]) << "tab " << tab << " after " << from;
            // The title is "Telephone Usage Reports: " followed by the selected tab's caption;
            // tabText counts from zero.
            const std::string caption = w.TabStrip->tabText(tab - 1).toStdString();
            EXPECT_EQ(w.windowTitle().toStdString(), "Telephone Usage Reports: " + caption);
        }
    // No box may appear over all 56 switches.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OptionsPanelTest, OskevEditionReadsUnansweredAndKeepsByNameInbound) {
    // The stored "Out" is in the kOskevEdition store, which the window opened with "h=Plimbo"
    // reads. On the By Name tab it is overridden: Option1 is checked, the other two are disabled,
    // and both the state and the store are set back to "In". Tab 6 enables Option2 again.
    platform::userstore::Write(kOskevEdition, "Reports", "CallType", "Out");
    fReport& w = Open("h=Plimbo");
    EXPECT_EQ(w.TabStrip->tabText(3), "Unanswered Calls");
    SelectTab(4);
    EXPECT_EQ(Look(w), "abandoned VE 'Unanswered Calls' options HD");
    EXPECT_EQ(w.windowTitle(), "Telephone Usage Reports: Unanswered Calls");
    EXPECT_EQ(w.Options->fpFrame[1]->title(), "Unanswered Calls Report");
    SelectTab(5);
    EXPECT_TRUE(w.Options->Option1->isChecked());
    EXPECT_FALSE(w.Options->Option2->isEnabled());
    EXPECT_FALSE(w.Options->Option3->isEnabled());
    EXPECT_EQ(w.state.CallType, "In");
    EXPECT_EQ(platform::userstore::ReadOr(kOskevEdition, "Reports", "CallType", ""), "In");
    SelectTab(6);
    EXPECT_TRUE(w.Options->Option2->isEnabled());
}

TEST_F(OptionsPanelTest, UnitsWithoutDirectionsDisableTheDirectionOptions) {
    // With this ini the direction options are disabled on tabs 1, 2 and 4 to 7. Tab 3 enables the
    // first two, its busy report kinds, and leaves Both disabled. Tab 8 changes nothing, so it
    // shows "EED" after tab 3 and "DDD" after tab 7.
    qvtest::WriteFile(dir / "Quorvane.ini", "[Ports]\r\nDrolmHardware=5\r\n");
    fReport& w = Open();
    OptionsPanel& p = Panel();
    const auto enabled = [&] {
        return std::string() + (p.Option1->isEnabled() ? "E" : "D") + (p.Option2->isEnabled() ? "E" : "D") +
               (p.Option3->isEnabled() ? "E" : "D");
    };
    for (int tab : {1, 2, 4, 5, 6, 7}) {
        SelectTab(tab);
        EXPECT_EQ(enabled(), "DDD") << tab;
    }
    SelectTab(3);
    EXPECT_EQ(enabled(), "EED");
    // The line tab keeps what the tab before left.
    SelectTab(8);
    EXPECT_EQ(enabled(), "EED");
    SelectTab(7);
    SelectTab(8);
    EXPECT_EQ(enabled(), "DDD");
    (void)w;
}

TEST_F(OptionsPanelTest, StoredDirectionSelectsItsOption) {
    const struct {
        const char* stored;
        int selected;  // 1 to 3
    } cases[] = {{"In", 1}, {"Out", 2}, {"InOut", 3}, {"sideways", 1}};
    for (const auto& c : cases) {
        // The stored direction checks its option. An unknown value such as "sideways" checks
        // Option1, while the state keeps the stored text unchanged.
        Store("CallType", c.stored);
        fReport& w = Open();
        QRadioButton* options[] = {Panel().Option1, Panel().Option2, Panel().Option3};
        EXPECT_TRUE(options[c.selected - 1]->isChecked()) << c.stored;
        EXPECT_EQ(w.state.CallType, c.stored);
    }
}

TEST_F(OptionsPanelTest, OptionClicksSetAndStoreTheDirectionAndTheBusyReportKind) {
    fReport& w = Open();
    OptionsPanel& p = Panel();
    SelectTab(3);
    // On the busy tab Option2 picks the summary and also sets the direction to "Out". Option1
    // picks the detailed listing, disables the (hidden) chart box and stores "In".
    p.Option2->click();
    EXPECT_EQ(w.state.BusyReportKind, "Summary");
    EXPECT_EQ(w.state.CallType, "Out");
    EXPECT_TRUE(p.chkChart->isEnabled());
    EXPECT_FALSE(p.chkChart->isVisibleTo(&w));
    p.Option1->click();
    EXPECT_EQ(w.state.BusyReportKind, "Detailed");
    EXPECT_FALSE(p.chkChart->isEnabled());
    EXPECT_EQ(platform::userstore::ReadOr(kOwnEdition, "Reports", "CallType", ""), "In");
    SelectTab(1);
    p.Option3->click();
    EXPECT_EQ(w.state.CallType, "InOut");
    EXPECT_EQ(platform::userstore::ReadOr(kOwnEdition, "Reports", "CallType", ""), "InOut");
    // Leaving the busy tab on the summary and coming back keeps the kind.
    SelectTab(3);
    p.Option2->click();
    SelectTab(5);
    SelectTab(3);
    EXPECT_EQ(w.state.BusyReportKind, "Summary");
}

TEST_F(OptionsPanelTest, AbandonedTabLoadsItsStoredOptions) {
    // Stored values load the abandoned tab. "Select InOut" of 1 checks the second oInOut option,
    // which disables the ring controls. Clicking the first option enables them and stores "0".
    Store("Select Seconds", "1");
    Store("Select Rings", "0");
    Store("Select Answered", "1");
    Store("Select InOut", "1");
    Store("Abandoned Seconds", "45");
    Store("Abandoned Rings", "3");
    fReport& w = Open();
    OptionsPanel& p = Panel();
    SelectTab(4);
    EXPECT_TRUE(p.chkNotLasting->isChecked());
    EXPECT_FALSE(p.chkRingCount->isChecked());
    EXPECT_TRUE(p.chkUnanswered->isChecked());
    EXPECT_TRUE(p.oInOut[1]->isChecked());
    EXPECT_EQ(p.txtSeconds->text(), "45");
    EXPECT_EQ(p.txtRings->text(), "3");
    // Outbound: only the duration limit stays usable.
    EXPECT_TRUE(p.chkNotLasting->isEnabled());
    EXPECT_TRUE(p.txtSeconds->isEnabled());
    EXPECT_FALSE(p.chkUnanswered->isEnabled());
    EXPECT_FALSE(p.chkRingCount->isEnabled());
    EXPECT_FALSE(p.txtRings->isEnabled());
    EXPECT_FALSE(p.Label[1]->isEnabled());
    p.oInOut[0]->click();
    EXPECT_TRUE(p.chkRingCount->isEnabled());
    EXPECT_EQ(platform::userstore::ReadOr(kOwnEdition, "Reports", "Select InOut", ""), "0");
    EXPECT_TRUE(boxes.shown().empty());
    (void)w;
}

TEST_F(OptionsPanelTest, BadStoredValuesShowAnErrorAndTheWindowGoesOn) {
    // An out-of-range stored "Select InOut" with LastTab 4 gives one box naming Form_Load, and the
    // window still opens. A stored PrintChart of 7 gives error 380 on the next tab click.
    // CurrentTab still moves to 2.
    Store("Select InOut", "5");
    Store("LastTab", "4");
    Open();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("in Reports Form_Load."), std::string::npos);
    boxes.Clear();
    SelectTab(1);
    Store("PrintChart", "7");
    SelectTab(2);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Error 380: Invalid property value\r\nin Form fReport procedure TabStrip_Click.");
    EXPECT_EQ(window->state.CurrentTab, 2);
}

TEST_F(OptionsPanelTest, ChecksTheLineTabAndThePartialMatches) {
    // Four active lines give four list items, the last "4". On the line tab, checking chkChart
    // disables the list. Coming back to that tab clears the box and re-enables the list.
    qvtest::WriteFile(dir / "Quorvane.ini", "[Ports]\r\nActiveLines=4\r\n");
    fReport& w = Open();
    OptionsPanel& p = Panel();
    ASSERT_EQ(p.Combo1->count(), 4);
    EXPECT_EQ(p.Combo1->itemText(3), "4");
    SelectTab(8);
    EXPECT_TRUE(p.Combo1->isEnabled());
    p.chkChart->click();
    EXPECT_FALSE(p.Combo1->isEnabled());
    SelectTab(1);
    SelectTab(8);
    EXPECT_FALSE(p.chkChart->isChecked()) << "the line tab clears the box";
    EXPECT_TRUE(p.Combo1->isEnabled()) << "and runs its click handling";
    SelectTab(5);
    p.chkPartial->click();
    EXPECT_TRUE(w.state.PartialMatches);
    p.tNameNumber->setText("Petra");
    // Clicking the tab that is already selected does nothing.
    QTest::mouseClick(w.TabStrip, Qt::LeftButton, {}, w.TabStrip->tabRect(4).center());
    EXPECT_EQ(p.tNameNumber->text(), "Petra");
    SelectTab(6);
    EXPECT_EQ(p.tNameNumber->text(), "");
    EXPECT_FALSE(w.state.PartialMatches);
}

TEST_F(OptionsPanelTest, NoLineListWithoutLines) {
    // With zero active lines the list stays empty.
    qvtest::WriteFile(dir / "Quorvane.ini", "[Ports]\r\nActiveLines=0\r\n");
    Open();
    EXPECT_EQ(Panel().Combo1->count(), 0);
}

// --- period

QString From(fReport& w) { return w.lFromDate->text(); }
// The period shown is read from the From and To labels.
QString To(fReport& w) { return w.lToDate->text(); }

// Shortcuts 0 to 3: today, the week from its Sunday, the first of the month, and the log's first
// date. To is always today. On Saturday the 16th, shortcut 1 goes six days back, to 03/10.
TEST_F(OptionsPanelTest, PeriodShortcuts) {
    UseLog("reports/calllog-detail.txt");
    const struct {
        int day;  // of March 2024
        int shortcut;
        const char* from;
    } cases[] = {
        {13, 0, "03/13/2024"},  // a Wednesday
        {13, 1, "03/10/2024"},
        {10, 1, "03/10/2024"},  // a Sunday: the week begins today
        {16, 1, "03/10/2024"},  // a Saturday: six days back
        {13, 2, "03/01/2024"},
        {13, 3, "02/28/2024"},  // the log's first date
    };
    fReport& w = Open();
    for (const auto& c : cases) {
        clock.Set(2024, 3, c.day, 9, 0, 0);
        Panel().period->oTimePeriod[c.shortcut]->click();
        EXPECT_EQ(From(w).toStdString(), c.from) << c.shortcut << " on " << c.day;
        // The day is padded to two digits, so 9 would give "03/09/2024".
        EXPECT_EQ(To(w).toStdString(), QString("03/%1/2024").arg(c.day, 2, 10, QChar('0')).toStdString());
        EXPECT_FALSE(w.lFromDate->isEnabled());
        EXPECT_FALSE(w.lToDate->isEnabled());
    }
}

// With no call log, the shortcut only greys the labels and keeps the period. An empty log gives
// today, 03/12/2024, for both ends. A first line that starts with a date gives that date, even one
// after today. A first line in another date form falls back to today. None of these shows a box.
TEST_F(OptionsPanelTest, AllLogEntriesOfAnUnusualLog) {
    fReport& w = Open();
    const auto allEntries = [&] { Panel().period->oTimePeriod[3]->click(); };
    SetPeriod("01/01/2024", "01/31/2024");
    allEntries();  // no call log at all: only the greying
    EXPECT_EQ(From(w), "01/01/2024");
    EXPECT_FALSE(w.lFromDate->isEnabled());
    qvtest::WriteFile(dir / "CallLogs.txt", "");
    allEntries();
    EXPECT_EQ(From(w), "03/12/2024");
    EXPECT_EQ(To(w), "03/12/2024");
    qvtest::WriteFile(dir / "CallLogs.txt", "03/05/2026 09:05am rest\r\nnext\r\n");
    allEntries();
    EXPECT_EQ(From(w), "03/05/2026");
    qvtest::WriteFile(dir / "CallLogs.txt", "2026-03-05 09:05 rest\r\n");
    allEntries();
    EXPECT_EQ(From(w), "03/12/2024");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OptionsPanelTest, FromAndToComeFromTheCalendar) {
    fReport& w = Open();
    PeriodFrame& period = *Panel().period;
    period.oTimePeriod[1]->click();
    // The watcher must be set before the click, because the click waits in the calendar's event
    // loop. Left moves one day back and Return accepts, giving 03/11. This unchecks the week
    // shortcut and enables both labels.
    WhenModalShows<fCalendar>([](fCalendar& c) {
        EXPECT_EQ(c.SelectedDate(), (CalendarDate{2024, 3, 12})) << "opens on today";
        QTest::keyClick(c.picMonth, Qt::Key_Left);
        QTest::keyClick(c.picMonth, Qt::Key_Return);
    });
    period.cmdFrom->click();
    EXPECT_EQ(From(w), "03/11/2024");
    EXPECT_FALSE(period.oTimePeriod[1]->isChecked());
    EXPECT_TRUE(w.lFromDate->isEnabled());
    EXPECT_TRUE(w.lToDate->isEnabled());

    period.oTimePeriod[3]->click();
    // Escape cancels. Then PageDown moves a month on and Enter accepts, giving 04/12, while All
    // Log Entries stays checked.
    WhenModalShows<fCalendar>([](fCalendar& c) { QTest::keyClick(c.picMonth, Qt::Key_Escape); });
    period.cmdTo->click();
    EXPECT_FALSE(w.lToDate->isEnabled()) << "a cancelled calendar changes nothing";
    WhenModalShows<fCalendar>([](fCalendar& c) {
        QTest::keyClick(c.picMonth, Qt::Key_PageDown);
        QTest::keyClick(c.picMonth, Qt::Key_Enter);
    });
    period.cmdTo->click();
    EXPECT_EQ(To(w), "04/12/2024");
    EXPECT_TRUE(period.oTimePeriod[3]->isChecked()) << "All Log Entries keeps its mark";
}

TEST_F(OptionsPanelTest, HelpOpensItsTopic) {
    std::vector<std::string> opened;
    // Records the paths opened instead of opening them. Page 290 is created under the program
    // folder only if missing, and removed afterwards only if this test made it. The opener is
    // reset before the check.
    platform::SetHelpOpener([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    const std::string page = platform::HelpPagePath(290);
    std::filesystem::create_directories(platform::folders::ProgramFolder() + "/help");
    const bool made = !std::filesystem::exists(page);
    if (made) qvtest::WriteFile(page, "<html></html>");
    Open().cHelp->click();
    if (made) std::filesystem::remove(page);
    platform::SetHelpOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{page});
}

TEST(ReportStateFiles, NothingAtTheRootWithoutADataFolder) {
    // With no DataPath every name gives an empty string. With a data folder, a file present under
    // other letter case is given by its name on disk, "busylines.log", and a missing file by the
    // asked name joined to the folder.
    ReportState state;
    EXPECT_EQ(state.DataFile("BusyLines.log"), "");
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "busylines.log", "");
    state.DataPath = dir.path();
    EXPECT_EQ(state.DataFile("BusyLines.log"), dir / "busylines.log");
    EXPECT_EQ(state.DataFile("Chart.bmp"), dir / "Chart.bmp");
}

}  // namespace
