// The stored-call download as the main window runs it: at start, from the
// menu, viewed or merged into the call log, the unit erased only once the
// log holds every new call, and the history at start otherwise.
#include "HistoryWindowFixture.h"

#include "monitor/mainwindow/history/Log.h"
#include "monitor/mainwindow/history/StoredCallDownload.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/core/settings/AppSettings.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

#include <filesystem>

namespace historywindow::testing {
namespace {

class StoredCallDownloadTest : public HistoryWindowFixture {
protected:
    void SetUp() override {
        HistoryWindowFixture::SetUp();
        qvtest::WriteFile(log_, qvtest::DataFile("history/calllog-before.txt"));
        unit_.records = qvtest::DataFile("history/whozz2-download.txt");
    }
    std::string Golden() const { return qvtest::DataFile("history/whozz2-download.log"); }
    // The erase comes once the unit has stayed silent after its records
    // and a second read brought nothing new: what the unit was asked until
    // then (at most a minute).
    std::vector<std::string> CallsUntilErased() {
        QTest::qWaitFor([&] { return !unit_.calls.empty() && unit_.calls.back() == "ClearMem"; }, 60000);
        return unit_.calls;
    }
};

// [Ports] DownLoad: the unit's calls the log lacked are in it, older ones
// too, the unit is read again and erased, and the list shows the last two
// days with them.
TEST_F(StoredCallDownloadTest, AtStartTheNewCallsAreLoggedAndTheUnitErased) {
    Load();
    EXPECT_EQ(qvtest::ReadFile(log_), Golden());
    EXPECT_EQ(CallsUntilErased(), (std::vector<std::string>{"Download", "Download", "ClearMem"}));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Last Logged", "Not Yet Logged", "Petra Lindqvo", "Unknown Name",
                                                      "Smith Alex"}));
    EXPECT_FALSE(StoredCallDownload::Of(*window_).DownloadViewOnly);
}

// The same records a second time: nothing is new, nothing is written, and
// the unit's copies of calls the log holds are erased.
TEST_F(StoredCallDownloadTest, ASecondDownloadWritesNothingNew) {
    Load();
    unit_.calls.clear();
    window_->MenuItem("Download && &Process")->trigger();
    EXPECT_EQ(qvtest::ReadFile(log_), Golden());
    EXPECT_EQ(CallsUntilErased(), (std::vector<std::string>{"Download", "Download", "ClearMem"}));
}

// The program told to end while the unit is read again to confirm its
// download (the close waits for the driver): the read is taken, but no
// erase goes out. The unit's OK to it would come after the end, so the
// moment of the erase could not be kept, and the next start would take
// the unit's later calls for the lines of the calls it erased.
TEST_F(StoredCallDownloadTest, AProgramEndingDuringTheConfirmingReadLeavesTheUnitItsCalls) {
    unit_.onDownload = [this](int download) {
        if (download != 2) return;
        unit_.busy = true;
        window_->close();
    };
    Load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return unit_.calls.size() >= 2; }, 30000));
    EXPECT_EQ(qvtest::ReadFile(log_), Golden());
    // As long again as the unit is left to settle before its erase.
    EXPECT_FALSE(QTest::qWaitFor([&] { return unit_.calls.back() == "ClearMem"; },
                                 StoredCallDownload::kEraseSettleMs + 2000));
    EXPECT_EQ(unit_.calls, (std::vector<std::string>{"Download", "Download"}));
    unit_.busy = false;
}

// The program told to end while the unit erases: it waits for the unit's
// answer, and keeps the moment of the erase, so that the next start looks
// for the unit's calls only among the lines written since.
TEST_F(StoredCallDownloadTest, AProgramEndingDuringTheEraseWaitsForTheUnitsAnswerAndKeepsItsMoment) {
    unit_.answersErase = false;
    Load();
    ASSERT_EQ(CallsUntilErased(), (std::vector<std::string>{"Download", "Download", "ClearMem"}));
    window_->close();
    QTest::qWait(500);
    EXPECT_FALSE(window_->Unloading()) << "ended before the unit answered its erase";
    unit_.erasing = false;
    ++unit_.erasesConfirmed;
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->Unloading(); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(DataFolders::DataPath() + "/UnitErased.txt"); },
                                20000));
}

// ... and a unit that never answers its erase keeps the program no longer
// than an erase at exit may take.
TEST_F(StoredCallDownloadTest, AProgramEndingDuringAnEraseTheUnitNeverAnswersEndsAllTheSame) {
    unit_.answersErase = false;
    Load();
    ASSERT_EQ(CallsUntilErased(), (std::vector<std::string>{"Download", "Download", "ClearMem"}));
    window_->close();
    QTest::qWait(200);
    EXPECT_FALSE(window_->Unloading());
    clock_.Advance(41000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->Unloading(); }, 20000));
}

// A log that takes no line (a link planted at its name is refused) keeps
// the calls in the unit, and the status and the download log say so.
TEST_F(StoredCallDownloadTest, TheUnitKeepsItsCallsWhenTheLogTakesThemNot) {
    Set("Ports", "DownLoad", "0");
    Load();
    const std::string real = DataFolders::DataPath() + "/real.txt";
    std::filesystem::rename(log_, real);
    std::filesystem::create_symlink(real, log_);
    window_->MenuItem("Download && &Process")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(qvtest::ReadFile(real), qvtest::DataFile("history/calllog-before.txt"));
    EXPECT_EQ(unit_.calls, (std::vector<std::string>{"Download"}));
    EXPECT_EQ(window_->PanelText(1), StoredCallDownload::kCallsKept);
    const std::string downloadLog = qvtest::ReadFile(DataFolders::DataPath() + "/LogDownload.txt");
    EXPECT_NE(downloadLog.find(std::string(StoredCallDownload::kCallsKept) + " (0 of 5 calls written"),
              std::string::npos)
        << downloadLog;
    modMain::SetStatusText("");
}

// Viewing lists every stored call, older ones too, and changes neither
// the log nor the unit; a view of nothing shows the history again.
TEST_F(StoredCallDownloadTest, ViewingListsTheUnitsCallsAndChangesNothing) {
    Set("Ports", "DownLoad", "0");
    Load();
    window_->MenuItem("Download && &View Only")->trigger();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Not Yet Logged", "Petra Lindqvo", "Outgoing Call",
                                                      "Unknown Name", "Smith Alex"}));
    const mainwindow::CallerRow& first = window_->Controls().Calls->Row(0);
    EXPECT_EQ(first.line, "1");
    EXPECT_EQ(first.number, "     (555) 123-8888");
    EXPECT_EQ(first.dateTime, "06/14   07:15am");
    EXPECT_EQ(first.duration, "00:45");
    EXPECT_EQ(qvtest::ReadFile(log_), qvtest::DataFile("history/calllog-before.txt"));
    EXPECT_EQ(unit_.calls, (std::vector<std::string>{"Download"}));

    unit_.records = "001 01 06/14 09:15 I E 0045 G A2\r\n";  // no call in it
    window_->MenuItem("Download && &View Only")->trigger();
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Last Logged"}));
}

TEST_F(StoredCallDownloadTest, AnEmptyDownloadReloadsTheHistoryOnly) {
    unit_.records = "";
    Load();
    EXPECT_EQ(qvtest::ReadFile(log_), qvtest::DataFile("history/calllog-before.txt"));
    EXPECT_EQ(unit_.calls, (std::vector<std::string>{"Download"}));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Last Logged"}));
}

// At start: a download only for a unit of this PC that stores calls and
// only when [Ports] DownLoad asks for one; otherwise the history.
TEST_F(StoredCallDownloadTest, TheChoiceAtStart) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> ports;
        bool attached;
        bool downloads;
        bool portOpens = true;
    } const cases[] = {
        {"Whozz Calling 2 on this PC", {}, true, true},
        {"model 7", {{"DrolmHardware", "7"}}, true, true},
        {"Rochelle", {{"DrolmHardware", "1"}}, true, true},
        {"no download asked for", {{"DownLoad", "0"}}, true, false},
        {"a 4/8-line unit", {{"DrolmHardware", "4"}}, true, false},
        {"no port", {{"DrolmPort", "0"}}, true, false},
        {"the unit on another PC", {}, false, false},
        {"a port that does not open", {}, true, true, false},
        {"an Ethernet Whozz Calling 2", {{"HardwareName", "Whozz Calling 2 Ethernet"}}, false, true},
        {"an Ethernet 4/8-line unit", {{"HardwareName", "Whozz Calling 4 or 8 Ethernet"}, {"DrolmHardware", "4"}},
         false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        for (const auto& [key, value] : c.ports) Set("Ports", key, value);
        Set("Network", "Drolm_Attached", c.attached ? "1" : "0");
        unit_ = UnitLog{};
        unit_.portOpens = c.portOpens;
        Load();
        EXPECT_EQ(!unit_.calls.empty() && unit_.calls[0] == "Download", c.downloads) << c.what;
        // The list shows the history in every case.
        EXPECT_FALSE(ListNames().empty()) << c.what;
        window_.reset();
    }
}

// An Ethernet PC that uses another PC's log writes no line of its own, so
// its unit keeps the calls.
TEST_F(StoredCallDownloadTest, APcOnASharedLogLeavesTheCallsInTheUnit) {
    qvtest::TempDir shared;
    qvtest::WriteFile(shared / "calllogs.txt", qvtest::DataFile("history/calllog-before.txt"));
    Set("Ports", "HardwareName", "Whozz Calling 2 Ethernet");
    Set("Network", "ShareLogs", "1");
    platform::userstore::Write(DataFolders::kApplicationTitle, "Options", "RemoteLog", shared.path());
    Load();
    QApplication::processEvents();
    EXPECT_EQ(window_->Files().CallLogPath, shared / "calllogs.txt");
    EXPECT_EQ(qvtest::ReadFile(shared / "calllogs.txt"), qvtest::DataFile("history/calllog-before.txt"));
    EXPECT_EQ(unit_.calls, (std::vector<std::string>{"Download"}));
    EXPECT_EQ(window_->PanelText(1), StoredCallDownload::kCallsKept);
    modMain::SetStatusText("");
}

// Ctrl+F7: the call-log window in its debug state shows what the unit sent
// and the lines written; the list is not reloaded.
TEST_F(StoredCallDownloadTest, TheDebugDownloadShowsTheUnitsDataAndLeavesTheList) {
    Set("Ports", "DownLoad", "0");
    Load();
    const std::vector<std::string> before = ListNames();
    QTest::keyClick(window_->Controls().ListView1, Qt::Key_F7, Qt::ControlModifier);
    Log* log = Log::Current();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->Debugging());
    const std::string shown = log->Text1->toPlainText().toStdString();
    EXPECT_NE(shown.find("Records from the unit:\n001 01 06/14 07:15 I E 0045 G A2 5551238888"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Lines added to the call log (5 of 5 new calls):\n06/14/2026 07:15am"), std::string::npos)
        << shown;
    EXPECT_EQ(qvtest::ReadFile(log_), Golden());
    EXPECT_EQ(ListNames(), before);
    EXPECT_FALSE(StoredCallDownload::Of(*window_).LogDebugging);
    EXPECT_EQ(CallsUntilErased(), (std::vector<std::string>{"Download", "Download", "ClearMem"}));
    // Nothing to save in the debug state: it closes without a question.
    log->Text1->appendPlainText("typed");
    log->close();
    EXPECT_EQ(Log::Current(), nullptr);
    EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace
}  // namespace historywindow::testing
