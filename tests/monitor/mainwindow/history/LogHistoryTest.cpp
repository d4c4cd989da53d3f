// The caller list filled from the call log: the days of [Call Logging]
// ScrollBack read at each reload, incoming calls unless all are shown, the
// list's marker and selection, a missing or empty log.
#include "HistoryWindowFixture.h"

#include "monitor/mainwindow/history/LogHistory.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include <QAction>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace historywindow::testing {
namespace {

// Builds one log line in the log's fixed columns: the name padded to 40 and the direction to 3,
// ending in CR LF.
std::string Line(const std::string& date, const std::string& name, const std::string& type = "In") {
    std::string padded = name, dir = type;
    padded.resize(40, ' ');
    dir.resize(3, ' ');
    return date + " 09:05pm     (555) 123-4567 " + padded + " 2   " + dir + "   01:05 Yes   3 \r\n";
}

class LogHistoryTest : public HistoryWindowFixture {
protected:
    void SetUp() override {
        HistoryWindowFixture::SetUp();
        Set("Ports", "DownLoad", "0");
        // The fixture's clock stands at 06/15/2026, so these four lines fall one, three and three
        // days back and on today.
        qvtest::WriteFile(log_, Line("06/12/2026", "Twelve") + Line("06/14/2026", "Fourteen") +
                                    Line("06/14/2026", "Outgoing Call", "Out") + Line("06/15/2026", "Fifteen"));
    }
};

TEST_F(LogHistoryTest, TheListShowsTheDaysAskedForAtEachReload) {
    Load();
    // With the ini's ScrollBack, only the 14th and 15th are in range; the outgoing call is left
    // out.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Fourteen", "Fifteen"}));
    // The marker stands one past the two rows listed.
    EXPECT_EQ(mainwindow::fMainTestAccess::Marker(*window_), 3);
    // The last row is selected.
    EXPECT_EQ(window_->Controls().SortedCalls->mapToSource(window_->Controls().ListView1->currentIndex()).row(), 1);

    Set("Call Logging", "ScrollBack", "1");
    window_->MenuItem("&Refresh Log Window")->trigger();
    // One day keeps only today's line.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Fifteen"}));
    Set("Call Logging", "ScrollBack", "7");
    window_->MenuItem("&Refresh Log Window")->trigger();
    // Seven days reach back past the 12th, so all three incoming calls show.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Twelve", "Fourteen", "Fifteen"}));
    // 0 days shows none: the list keeps what it has.
    Set("Call Logging", "ScrollBack", "0");
    window_->MenuItem("&Refresh Log Window")->trigger();
    EXPECT_EQ(ListNames().size(), 3u);
}

TEST_F(LogHistoryTest, TheInOutSwitchListsTheOutgoingCallsToo) {
    Load();
    // Each trigger toggles whether outgoing calls are listed and reloads the list.
    window_->ToolbarButton("InOut")->trigger();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Fourteen", "Outgoing Call", "Fifteen"}));
    window_->ToolbarButton("InOut")->trigger();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Fourteen", "Fifteen"}));
}

TEST_F(LogHistoryTest, AMissingLogIsSaidAndAnEmptyOneLeavesTheList) {
    Load();
    window_->SetPanelText(1, " Monitoring Calls");
    // A log holding only a blank line yields no rows; the list and the status text stay as they
    // were.
    qvtest::WriteFile(log_, "\r\n");
    LogHistory(*window_);
    EXPECT_EQ(ListNames().size(), 2u);
    EXPECT_EQ(window_->PanelText(1), " Monitoring Calls");
    std::remove(log_.c_str());
    LogHistory(*window_);
    // Once the file is gone, the reload leaves the rows in place and sets this status text
    // instead.
    EXPECT_EQ(window_->PanelText(1), "Cannot Connect To Call Logs");
    EXPECT_EQ(ListNames().size(), 2u);
}

TEST_F(LogHistoryTest, TheStatusTextComesBackAfterTheReload) {
    Load();
    window_->SetPanelText(1, " Monitoring Calls");
    LogHistory(*window_);
    // The status text set before the reload is shown again once the reload is done.
    EXPECT_EQ(window_->PanelText(1), " Monitoring Calls");
}

}  // namespace
}  // namespace historywindow::testing
