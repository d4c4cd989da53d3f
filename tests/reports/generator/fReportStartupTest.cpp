// The report window's start-up and closing: last tab, settings-file keys,
// dates, and nothing saved in caller-history mode.
#include "reports/generator/report/fReport.h"

#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "reports/generator/ProgramEnd.h"
#include "reports/generator/WinClass.h"
#include "reports/printengine/Declares.h"
#include "tests/support/TestEnv.h"

#include <QLabel>
#include <QWindow>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// SetUp clears the own edition's "Reports" section and stores the temporary folder as its Path, so
// every window finds a data folder and shows no box. The fake clock fixes "today"; TearDown takes
// it out so later code never reads a clock whose test has ended.
class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::userstore::DeleteSection(kOwnEdition, "Reports");
        platform::userstore::Write(kOwnEdition, "Reports", "Path", dir.path());
        clock.Set(2024, 5, 9, 10, 0, 0);
        platform::SetClock(&clock);
    }
    void TearDown() override { platform::SetClock(nullptr); }

    qvtest::TempDir dir;
    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
};

// The settings file is named in lower case and holds a blank before the hardware value, and both
// values are still read. LastTab is stored one-based, so tab 4 is TabStrip index 3.
TEST_F(ReportWindowTest, OpensOnTheLastTabWithTheSettingsFileValues) {
    qvtest::WriteFile(dir / "quorvane.ini", "[Ports]\r\nDrolmHardware= 5\r\nActiveLines=8\r\n");
    platform::userstore::Write(kOwnEdition, "Reports", "LastTab", "4");
    fReport window;
    window.Form_Load("h=Quorvane");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(window.state.CurrentTab, 4);
    EXPECT_EQ(window.TabStrip->currentIndex(), 3);
    EXPECT_EQ(window.state.HardwareModel, 5);
    EXPECT_EQ(window.state.ActiveLines, 8);
    EXPECT_EQ(window.lToDate->text(), "05/09/2024");  // missing ToDate: today
    EXPECT_EQ(window.lFromDate->text(), "");
    EXPECT_FLOAT_EQ(window.state.DetailColumns[10], 7.65f);
}

// Zero, a negative number, one past the tabs and a non-number all open tab 1. With no settings
// file written, ActiveLines falls back to 2.
TEST_F(ReportWindowTest, StoredTabOutsideTheRangeOpensTheFirst) {
    for (const char* stored : {"0", "-3", "12", "x"}) {
        platform::userstore::Write(kOwnEdition, "Reports", "LastTab", stored);
        fReport window;
        window.Form_Load("h=Quorvane");
        EXPECT_EQ(window.state.CurrentTab, 1) << stored;
        EXPECT_EQ(window.state.ActiveLines, 2) << "no settings file: the default";
    }
}

// Index 6 is saved as LastTab "7", one-based. ToDate is saved as the fake clock's day. Condensed
// is written while PrintChart is not.
TEST_F(ReportWindowTest, ClosingSavesTheUsersChoices) {
    fReport window;
    window.Form_Load("h=Quorvane");
    window.TabStrip->setCurrentIndex(6);
    window.close();
    EXPECT_EQ(platform::userstore::ReadOr(kOwnEdition, "Reports", "LastTab", ""), "7");
    EXPECT_EQ(platform::userstore::ReadOr(kOwnEdition, "Reports", "ToDate", ""), "05/09/2024");
    EXPECT_TRUE(platform::userstore::Read(kOwnEdition, "Reports", "Condensed").has_value());
    EXPECT_FALSE(platform::userstore::Read(kOwnEdition, "Reports", "PrintChart").has_value());
}

// GetHistory stands in for the history run and closes the window from inside Form_Load. It runs
// exactly once, and the close writes nothing: LastTab keeps "3" and ToDate stays absent.
TEST_F(ReportWindowTest, CallerHistoryModeSavesNothing) {
    platform::userstore::Write(kOwnEdition, "Reports", "LastTab", "3");
    int histories = 0;
    fReport window;
    window.GetHistory = [&](fReport& w) {
        ++histories;
        w.close();
    };
    window.Form_Load("5551234");
    EXPECT_EQ(histories, 1);
    EXPECT_EQ(window.state.HistoryNumbers, "5551234");
    EXPECT_EQ(platform::userstore::ReadOr(kOwnEdition, "Reports", "LastTab", ""), "3");
    EXPECT_FALSE(platform::userstore::Read(kOwnEdition, "Reports", "ToDate").has_value());
}

// The white background must take its left edge and width from the tab strip.
TEST_F(ReportWindowTest, TheWhiteBackgroundTakesTheTabStripsLeftEdgeAndWidth) {
    fReport window;
    window.Form_Load("h=Quorvane");
    EXPECT_EQ(window.picBG->x(), window.TabStrip->x());
    EXPECT_EQ(window.picBG->width(), window.TabStrip->width());
}

// A numeric host in the own edition opens a visible window with no box and no transient parent,
// since there is no X11 window to attach it to.
TEST_F(ReportWindowTest, AHostWindowHandleOffX11IsIgnored) {
    fReport window;
    window.Form_Load("h=12345");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(window.state.EditionTitle, kOwnEdition);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowHandle() ? window.windowHandle()->transientParent() : nullptr, nullptr);
}

// Started from the desktop's menu before the monitor ever started it: no
// data folder is known, and the user is told where to open it from once.
TEST_F(ReportWindowTest, TheOwnEditionWithoutTheMonitorsPathsSaysWhereToOpenIt) {
    // Deleting the section again removes the Path that SetUp stored. Both a plain start and a
    // history start must then show exactly one OK information box; boxes.Clear keeps the count per
    // argument.
    platform::userstore::DeleteSection(kOwnEdition, "Reports");
    for (const char* argument : {"h=Quorvane", "5551234"}) {
        boxes.Clear();
        fReport window;
        window.Form_Load(argument);
        ASSERT_EQ(boxes.shown().size(), 1u) << argument;
        EXPECT_EQ(boxes.shown()[0].title, kOwnEdition);
        EXPECT_EQ(boxes.shown()[0].text,
                  "Reports does not know where the call log is yet.\r\n"
                  "Open Reports once from the Quorvane Verasco window (File menu, Reports).");
        EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Information);
        EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::OK);
        window.close();
    }
    // The other firm's edition never has them from us, and says nothing.
    boxes.Clear();
    // The other edition never reads those paths, so it shows no box.
    fReport oskev;
    oskev.Form_Load("h=Plimbo");
    EXPECT_TRUE(boxes.shown().empty());
}

// Once ProgramEnd::Install has the window, Declares::EndProgram hides it, and the exit code
// changes from the given 0 to the nonzero kPrintFileLost.
TEST_F(ReportWindowTest, LosingThePrintFileEndsTheProgramWithAnErrorCode) {
    fReport window;
    window.Form_Load("h=Quorvane");
    ProgramEnd::Install(window);
    EXPECT_EQ(ProgramEnd::ExitCode(0), 0);
    Declares::EndProgram();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ProgramEnd::ExitCode(0), ProgramEnd::kPrintFileLost);
    EXPECT_NE(ProgramEnd::kPrintFileLost, 0);
    // The hook is cleared afterwards, so no later code can call into this window once it is
    // destroyed.
    Declares::EndProgram = nullptr;
}

// Product names map to classes: 98 gives 4, XP gives 5, Server 2008 R2 and 8.1 give 6, 10 gives
// 10, and Server 2019 gives 998.
TEST(WinClass, ProductNames) {
    const std::pair<const char*, int> cases[] = {
        {"Windows 98", 4},      {"Windows XP Professional", 5}, {"Windows Server 2008 R2", 6},
        {"Windows 8.1 Pro", 6}, {"Windows 10 Pro", 10},          {"Windows Server 2019 Standard", 998},
    };
    for (const auto& [name, osClass] : cases) EXPECT_EQ(WinClass::ClassOfProductName(name), osClass) << name;
}

}  // namespace
