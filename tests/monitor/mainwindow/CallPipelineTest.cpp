// A call through the main window, in process: the driver's events fed in
// order on a fake clock, the rows, the log line and the seams' calls read.
#include "monitor/mainwindow/fMain.h"

#include "CallLogColumns.h"
#include "FakeUnitDriver.h"
#include "PipelineFixture.h"
#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/core/settings/AppSettings.h"
#include "platform/Folders.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "tests/support/FileLocks.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Waiting.h"
#include "tools/demo/DemoPhonebook.h"

#include <QDir>
#include <QFile>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <unistd.h>

namespace mainwindow {
namespace {

using testing::DriverLog;
using testing::FakeUnitDriver;

using testing::LogTail;

// The date is fixed to the fake clock's day from SetUp, so each expected line belongs to that day;
// "03/14/2026 " (11 characters) plus a seven-character time such as "10:32pm" fills columns 1 to
// 18, and LogTail starts at column 19. A time of another length would shift every column after it.
std::string LogLine(const std::string& time, const std::string& number, const std::string& name,
                    const std::string& line, const std::string& type, const std::string& duration,
                    const std::string& answered, const std::string& rings) {
    return "03/14/2026 " + time + LogTail(number, name, line, type, duration, answered, rings);
}

// Runs the real main window with seams in place of the unit and the outside world. A
// FakeUnitDriver writes the driver calls it gets into log_, and the pop-ups, alerts, LAN messages
// and alert-window closings that the window asks for are collected in the vectors below, so a test
// can read them after feeding events.
class CallPipelineTest : public testing::PipelineFixture {
protected:
    void SetUp() override {
        PipelineFixture::SetUp();
        // Every expected stamp follows from this moment: 22:32 gives "10:32pm", and the day gives
        // "03/14" in rows and "03/14/2026" in log lines. Tests that need another moment set the
        // clock again after Load.
        clock_.Set(2026, 3, 14, 22, 32, 10);
    }
    // The defaults describe one contact whose Phone1 matches the number most tests report. Extra
    // fields are appended after the defaults. An ASSERT inside this void helper returns only from
    // the helper, so a failed add shows up as a failure, but the test keeps running.
    void Contact(const demo::Fields& extra = {}) {
        demo::Fields fields{{"First", "Petra"},  {"Last", "Lindqvo"},     {"Phone1", "5551234567"},
                            {"Address", "1 Elm St"}, {"City", "Springfield"}, {"State", "IL"}};
        fields.insert(fields.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(demo::AddContact(DataFolders::DataPath() + "/contacts.dat", fields, error)) << error;
    }

    // The tests write their contacts and settings before calling this, and the window reads them
    // in Form_Load. Assigning to window_ replaces any earlier window the fixture holds.
    fMain& Load() {
        fMainSeams seams;
        seams.CreateSerialDriver = [this](devices::DriverEvents&) {
            return std::make_unique<FakeUnitDriver>(log_, false);
        };
        seams.Listeners.push_back([this](fMain& w) {
            QObject::connect(&w, &fMain::CallerPopupRequested, &w, [this, &w](const CallerPopup& p) {
                popups_.push_back(p);
                // The nested call runs from inside the first pop-up's handler. It is moved out of
                // nested_ before it runs, so that the nested call's own pop-up, raised through
                // this same handler, does not start it again.
                if (nested_) {
                    auto nested = std::move(nested_);
                    nested(w);
                }
            });
            QObject::connect(&w, &fMain::AlertDispatchRequested, &w,
                             [this](const CallAlert& a) { alerts_.push_back(a); });
            QObject::connect(&w, &fMain::LanSendRequested, &w,
                             [this](const std::string& kind, const std::string& payload) {
                                 // Kind and payload are joined by one space, for example "LINSTATE
                                 // 2|1", which is the form the server test compares against.
                                 sent_.push_back(kind + " " + payload);
                             });
            QObject::connect(&w, &fMain::AlertWindowCloseRequested, &w, [this](const std::string& line, int delay) {
                killed_.push_back(line + "/" + std::to_string(delay));
            });
        });
        window_ = std::make_unique<fMain>(ini_, std::move(seams));
        window_->Form_Load();
        return *window_;
    }

    // The codes are passed as plain ints. From what the tests expect: 1 follows a ring, 3 is an
    // answered call (the grid shows "0:00" and the panel "In Use"), 4 comes before an outgoing
    // call or counts a line as busy, and 0 is the hang-up.
    void State(int line, int code) { window_->CallStateChange(line, static_cast<devices::CallStateCode>(code)); }
    // A unit reports a ring both as a ring count and as a change of state, so both are fed, in
    // that order.
    void Ring(int line, int rings) {
        window_->RingDetected(line, rings);
        State(line, 1);
    }
    // The time the unit's end of the call carries.
    std::string Receive(int line, std::string number, std::string name, std::string inOut = "In",
                        std::string time = "10:32pm") {
        // Without the RunAfterDrawing call below, the phonebook's counters would wait for the
        // event loop. The unload test instead checks that they are still kept when the window goes
        // first.
        window_->CallReceived({line, number, name, time, inOut});
        // The counters are kept once the row is drawn.
        window_->RunAfterDrawing();
        return time;
    }
    void Complete(int line, std::string number, std::string name, std::string time, std::int32_t duration,
                  bool answered, std::string inOut = "In", std::string rings = "  1") {
        // The rings field is already padded to three characters, as the row keeps it ("  1"). The
        // last field is left empty for every call these tests make.
        window_->CallComplete({line, number, name, time, inOut, duration, answered, rings, ""});
    }
    // Ring, caller ID, answer, 65 s, hang-up: as a unit reports a call.
    void AnsweredCall(int line, const std::string& number, const std::string& name) {
        // A 65-second call, so the expected duration is "01:05" in the row and the log and "1:05"
        // on the grid.
        Ring(line, 1);
        const std::string time = Receive(line, number, name);
        State(line, 3);
        clock_.Advance(65000);
        State(line, 0);
        Complete(line, number, name, time, 65, true);
    }
    std::string CallLog() {
        // Returns "" when the log file does not exist yet, so a test can expect "" for "nothing
        // logged" whether or not the file was ever created.
        const std::string path = DataFolders::DataPath() + "/CallLogs.txt";
        return platform::folders::FileExists(path) ? qvtest::ReadFile(path) : "";
    }
    int Blocks() const {
        // rfind with position 0 is a prefix test, and each matching driver call adds true (1) to
        // the count.
        int n = 0;
        for (const auto& c : log_.calls) n += c.rfind("Block ", 0) == 0;
        return n;
    }

    DriverLog log_;
    std::vector<CallerPopup> popups_;
    std::vector<CallAlert> alerts_;
    std::vector<std::string> sent_, killed_;
    std::function<void(fMain&)> nested_;
};

TEST_F(CallPipelineTest, AnsweredCallGivesRowGridAndLogLine) {
    Contact();
    fMain& w = Load();
    Ring(2, 1);
    EXPECT_EQ(w.Controls().grid1->Cell(1, 3), "RING 1");
    EXPECT_EQ(w.PanelText(3), "Ring");
    const std::string time = Receive(2, "5551234567", "CALLER NAME");
    EXPECT_EQ(time, "10:32pm");
    ASSERT_EQ(w.Controls().Calls->Count(), 1);
    const CallerRow& row = w.Controls().Calls->Row(0);
    EXPECT_EQ(row.line, "2");
    EXPECT_EQ(row.name, "Petra Lindqvo");
    EXPECT_EQ(row.number, "(555) 123-4567");
    EXPECT_EQ(row.dateTime, "03/14   10:32pm");
    EXPECT_EQ(row.type, "In");
    EXPECT_EQ(w.Controls().grid1->Cell(1, 1), "Petra Lindqvo");
    EXPECT_FALSE(w.Controls().grid1->isRowHidden(1));
    EXPECT_EQ(w.Controls().Tray->BalloonText(), "Petra Lindqvo\r\n(555) 123-4567\r\nLine 2");
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_TRUE(popups_[0].inPhonebook);
    EXPECT_EQ(popups_[0].address, "1 Elm St\r\nSpringfield IL");
    EXPECT_EQ(popups_[0].displaySeconds, 0);
    ASSERT_EQ(alerts_.size(), 1u);
    // The alert stamp comes from the fake clock, not from the unit's "10:32pm" text.
    EXPECT_EQ(alerts_[0].stamp, "Mar 14, 2026  10:32pm");

    State(2, 3);
    EXPECT_EQ(w.Controls().grid1->Cell(1, 3), "0:00");
    EXPECT_EQ(w.PanelText(3), "In Use");
    clock_.Advance(65000);
    // The grid's elapsed time only changes on a timer tick: 65,000 ms after the answer, the tick
    // shows "1:05".
    w.Timer1_Timer();
    EXPECT_EQ(w.Controls().grid1->Cell(1, 3), "1:05");
    State(2, 0);
    Complete(2, "5551234567", "CALLER NAME", time, 65, true);
    const CallerRow& done = w.Controls().Calls->Row(0);
    EXPECT_EQ(done.duration, "01:05");
    EXPECT_EQ(done.answered, "Yes");
    EXPECT_EQ(done.ring, "  1");
    // The row keeps rings as "  1", while LogLine gets "1". LogTail pads it on the right to width
    // 3, so both give the same three columns.
    EXPECT_EQ(CallLog(), LogLine("10:32pm", "(555) 123-4567", "Petra Lindqvo", "2", "In", "01:05", "Yes", "1"));
    EXPECT_TRUE(w.Lines().LineCallerName[2].empty());
    EXPECT_TRUE(w.Controls().grid1->isRowHidden(1));
    // Once the line has hung up, one more tick shows the idle text and stops the line timer.
    w.Timer1_Timer();
    EXPECT_EQ(w.Controls().grid1->Cell(0, 1), "All Lines Idle");
    EXPECT_FALSE(w.LineTimer().isActive());
}

// The same number calls in, then is dialed out. NumCalls must stay at the one incoming call, and
// LastCall must carry the fake clock's date.
TEST_F(CallPipelineTest, MatchedCallerCountsIncomingCallsOnly) {
    Contact();
    fMain& w = Load();
    AnsweredCall(1, "5551234567", "X");
    State(1, 4);
    Receive(1, "5551234567", "Outgoing", "Out");
    ASSERT_TRUE(w.Db().IsOpen());
    w.Db().SetCurrentRecord(1);
    EXPECT_EQ(w.Db().Field("NumCalls"), "1");
    EXPECT_EQ(w.Db().Field("LastCall"), "03/14/2026");
}

// CallReceived is called here without RunAfterDrawing, so the counters can only be written during
// Form_Unload. The phonebook is then reopened here to read what was written.
TEST_F(CallPipelineTest, CountersOfTheLastCallAreKeptWhenTheWindowUnloads) {
    Contact();
    fMain& w = Load();
    int line = 1;
    std::string number = "5551234567", name = "X", time = "10:32pm", inOut = "In";
    // The counters follow the drawing of the row: the window goes before
    // the event loop has come round again.
    w.CallReceived({line, number, name, time, inOut});
    ASSERT_EQ(w.Controls().Calls->Count(), 1);
    w.Form_Unload();
    w.Db().Open(DataFolders::DataPath() + "/contacts.dat");
    w.Db().SetCurrentRecord(1);
    EXPECT_EQ(w.Db().Field("NumCalls"), "1");
    EXPECT_EQ(w.Db().Field("LastCall"), "03/14/2026");
}

TEST_F(CallPipelineTest, CallCounterCountsOnWithinItsFourCharacters) {
    // NumCalls is held in at most four characters: 999 grows to 1000, but 9999 stays at 9999, and
    // a value that is not a number counts from zero, giving 1.
    const std::pair<const char*, const char*> cases[] = {{"998", "999"}, {"999", "1000"}, {"9998", "9999"},
                                                         {"9999", "9999"}, {"never", "1"}};
    for (const auto& [stored, counted] : cases) {
        SCOPED_TRACE(stored);
        // The old window is released before contacts.dat is removed and written again for this
        // case.
        window_.reset();
        std::remove((DataFolders::DataPath() + "/contacts.dat").c_str());
        Contact({{"NumCalls", stored}});
        fMain& w = Load();
        Receive(1, "5551234567", "X");
        w.Db().SetCurrentRecord(1);
        EXPECT_EQ(w.Db().Field("NumCalls"), counted);
    }
}

TEST_F(CallPipelineTest, CallEndingAfterMidnightCompletesItsOwnRow) {
    Contact();
    fMain& w = Load();
    // The call starts 30 s before midnight, so the 65-second call ends at 00:00:35 on 03/15.
    clock_.Set(2026, 3, 14, 23, 59, 30);
    Ring(2, 1);
    const std::string time = Receive(2, "5551234567", "CALLER NAME", "In", "11:59pm");
    State(2, 3);
    clock_.Advance(65000);
    State(2, 0);
    Complete(2, "5551234567", "CALLER NAME", time, 65, true);
    ASSERT_EQ(w.Controls().Calls->Count(), 1);
    const CallerRow& row = w.Controls().Calls->Row(0);
    EXPECT_EQ(row.dateTime, "03/14   11:59pm");
    EXPECT_EQ(row.duration, "01:05");
    EXPECT_EQ(row.answered, "Yes");
    // The log line is dated, as timed, by the call's start.
    EXPECT_EQ(CallLog(), "03/14/2026 11:59pm" +
                             LogTail("(555) 123-4567", "Petra Lindqvo", "2", "In", "01:05", "Yes", "1"));
    // The next call on the line starts a row of its own day.
    AnsweredCall(2, "5551234567", "CALLER NAME");
    ASSERT_EQ(w.Controls().Calls->Count(), 2);
    EXPECT_EQ(w.Controls().Calls->Row(1).dateTime, "03/15   10:32pm");
    EXPECT_EQ(w.Controls().Calls->Row(1).duration, "01:05");
    EXPECT_EQ(w.Controls().Calls->Row(0).duration, "01:05");
}

// Another PC's rewrite of the shared log holds its lock: the call's line
// waits and the first panel says so, while the window goes on with the
// next call, whose line waits behind it; once the rewrite lets go, both
// land in order and the panel says again what it said before.
TEST_F(CallPipelineTest, CallsEndingWhileAnotherPCRewritesTheLogWaitAndThePanelSaysSo) {
    Contact();
    fMain& w = Load();
    const std::string before = w.PanelText(1);
    ASSERT_NE(before, fMain::kWaitingForLog);
    // The returned descriptor holds the lock until the close below. Everything between runs while
    // the log cannot be taken.
    const int rewrite = qvtest::HoldWholeFileLock(DataFolders::DataPath() + "/CallLogs.txt");
    ASSERT_GE(rewrite, 0);
    AnsweredCall(2, "5551234567", "CALLER NAME");
    const std::string waiting = w.PanelText(1);
    AnsweredCall(3, "5559876543", "SECOND CALLER");
    const std::string stillWaiting = w.PanelText(1);
    // Read while the lock is still held: neither waiting line may have reached the file yet.
    const std::string heldLog = CallLog();
    ::close(rewrite);

    EXPECT_EQ(waiting, fMain::kWaitingForLog);
    EXPECT_EQ(stillWaiting, fMain::kWaitingForLog);
    EXPECT_EQ(heldLog, "");
    ASSERT_EQ(w.Controls().Calls->Count(), 2);
    EXPECT_EQ(w.Controls().Calls->Row(1).name, "Second Caller");
    EXPECT_EQ(w.Controls().Calls->Row(1).duration, "01:05");
    // The lines land only after the lock is released, so the test waits up to 10 s for two CR LF
    // lines instead of reading at once.
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::CrLfLines(CallLog()).size() == 2; }, 10000)) << CallLog();
    EXPECT_EQ(CallLog(), LogLine("10:32pm", "(555) 123-4567", "Petra Lindqvo", "2", "In", "01:05", "Yes", "1") +
                             LogLine("10:32pm", "(555) 987-6543", "Second Caller", "3", "In", "01:05", "Yes", "1"));
    EXPECT_EQ(w.PanelText(1), before);
}

// A folder put where the call log was: the call's line waits as it does
// for a rewrite, the first panel says so, one box says why, and the lines
// land in order once the log can be written again.
TEST_F(CallPipelineTest, CallsEndingWhileTheLogCannotBeWrittenWaitAndAreSaidOnce) {
    Contact();
    fMain& w = Load();
    const std::string before = w.PanelText(1);
    const std::string path = DataFolders::DataPath() + "/CallLogs.txt";
    // A directory at the log's path makes every write fail until it is removed, without any lock
    // being involved.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    AnsweredCall(2, "5551234567", "CALLER NAME");
    const std::string waiting = w.PanelText(1);
    AnsweredCall(3, "5559876543", "SECOND CALLER");
    EXPECT_EQ(waiting, fMain::kWaitingForLog);
    EXPECT_EQ(w.PanelText(1), fMain::kWaitingForLog);
    // Two calls fail to log, yet only one box may appear; the count is checked again after the log
    // recovers, at the end of the test.
    ASSERT_EQ(boxes_.shown().size(), 1u) << "the box is said once";
    EXPECT_EQ(boxes_.shown()[0].title, "Call Log");
    EXPECT_EQ(boxes_.shown()[0].text.rfind("The call log cannot be written:\r\n" + path + "\r\n\r\nError 75: Path/File "
                                          "access error\r\nA folder stands where the file belongs.", 0),
              0u) << boxes_.shown()[0].text;

    // Removing the folder lets the two waiting lines be written, in the order their calls ended.
    std::filesystem::remove(path);
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::CrLfLines(CallLog()).size() == 2; }, 10000)) << CallLog();
    EXPECT_EQ(CallLog(), LogLine("10:32pm", "(555) 123-4567", "Petra Lindqvo", "2", "In", "01:05", "Yes", "1") +
                             LogLine("10:32pm", "(555) 987-6543", "Second Caller", "3", "In", "01:05", "Yes", "1"));
    EXPECT_EQ(w.PanelText(1), before);
    EXPECT_EQ(boxes_.shown().size(), 1u);
}

TEST_F(CallPipelineTest, AnEndingCallFillsOnlyTheRowOfItsOwnCall) {
    Contact();
    fMain& w = Load();
    AnsweredCall(2, "5551234567", "CALLER NAME");
    // The caller rings again within the minute: the same line, number and
    // time; the first call's row keeps its duration.
    Ring(2, 1);
    // Same line, number and minute as the finished call, so those fields alone cannot tell the two
    // rows apart. The completion must still land on the second row.
    const std::string time = Receive(2, "5551234567", "CALLER NAME", "In", "10:32pm");
    State(2, 0);
    Complete(2, "5551234567", "CALLER NAME", time, 30, false);
    ASSERT_EQ(w.Controls().Calls->Count(), 2);
    EXPECT_EQ(w.Controls().Calls->Row(0).duration, "01:05");
    EXPECT_EQ(w.Controls().Calls->Row(0).answered, "Yes");
    EXPECT_EQ(w.Controls().Calls->Row(1).duration, "00:30");
    EXPECT_EQ(w.Controls().Calls->Row(1).answered, "   ");
    // A call whose row the user deleted meanwhile still gets its log line
    // and changes no other row.
    Ring(3, 1);
    const std::string third = Receive(3, "5551234567", "CALLER NAME", "In", "10:32pm");
    // The index is taken from the view's own model, so 2 is the third row in the view's order.
    // ListDelete removes the current row, which here is the third call's row.
    w.Controls().ListView1->setCurrentIndex(w.Controls().ListView1->model()->index(2, 0));
    w.ListDelete();
    State(3, 0);
    Complete(3, "5551234567", "CALLER NAME", third, 12, false);
    ASSERT_EQ(w.Controls().Calls->Count(), 2);
    EXPECT_EQ(w.Controls().Calls->Row(0).duration, "01:05");
    EXPECT_EQ(w.Controls().Calls->Row(1).duration, "00:30");
    // The deleted call still logs, with an empty answered column because it was not answered, and
    // the two remaining rows keep their durations.
    EXPECT_NE(CallLog().find(LogTail("(555) 123-4567", "Petra Lindqvo", "3", "In", "00:12", "", "1")), std::string::npos);
}

TEST_F(CallPipelineTest, AReloadedListReplacesItsRowsAndHoldsNoCallUnderWay) {
    Contact();
    fMain& w = Load();
    AnsweredCall(1, "5551234567", "CALLER NAME");
    Ring(2, 1);
    const std::string time = Receive(2, "5551234567", "CALLER NAME");
    // The history holds finished calls only; one of them of the same line,
    // number and minute as the call under way.
    w.FillCallerList({{"4", "Bo", "(555) 000-0001", "03/13   09:00am", "In", "00:10", "Yes", "  1"},
                      {"2", "Petra Lindqvo", "(555) 123-4567", "03/14   10:32pm", "In", "00:07", "", "  2"}});
    ASSERT_EQ(w.Controls().Calls->Count(), 2);
    EXPECT_EQ(w.Controls().Calls->Row(0).name, "Bo");
    // After reloading two rows the marker is 3. It is 4 after one more call below, and 1 for an
    // empty list, always one more than the row count in these cases.
    EXPECT_EQ(fMainTestAccess::Marker(w), 3);
    EXPECT_EQ(w.Controls().SortedCalls->mapToSource(w.Controls().ListView1->currentIndex()).row(), 1);
    State(2, 0);
    Complete(2, "5551234567", "CALLER NAME", time, 30, false);
    // The reloaded row matches the call under way in line, number and minute, but it keeps its
    // "00:07". The call's completion goes only to the log, not to a row from the history.
    EXPECT_EQ(w.Controls().Calls->Row(1).duration, "00:07");
    EXPECT_NE(CallLog().find(LogTail("(555) 123-4567", "Petra Lindqvo", "2", "In", "00:30", "", "1")), std::string::npos);
    // A call after the reload is completed in its row as before.
    AnsweredCall(3, "5551234567", "CALLER NAME");
    ASSERT_EQ(w.Controls().Calls->Count(), 3);
    EXPECT_EQ(w.Controls().Calls->Row(2).duration, "01:05");
    EXPECT_EQ(fMainTestAccess::Marker(w), 4);
    // An empty history empties the list.
    w.FillCallerList({});
    EXPECT_EQ(w.Controls().Calls->Count(), 0);
    EXPECT_EQ(fMainTestAccess::Marker(w), 1);
}

TEST_F(CallPipelineTest, SharedPhonebookLeavesTheCountersAlone) {
    // An Ethernet unit looks its callers up in the shared phonebook too.
    Set("Ports", "HardwareName", "Whozz Calling 4 or 8 Ethernet");
    Set("Network", "SharePhonebook", "1");
    Contact();
    qvtest::TempDir shared;
    ASSERT_TRUE(QFile::copy(QString::fromStdString(DataFolders::DataPath() + "/contacts.dat"),
                            QString::fromStdString(shared / "contacts.dat")));
    platform::userstore::Write(DataFolders::kApplicationTitle, "Options", "RemotePhoneBook", shared.path());
    fMain& w = Load();
    // The window must have opened the copy in the shared folder. The counters checked below are
    // read from that copy.
    ASSERT_EQ(w.Db().Path(), shared / "contacts.dat");
    Receive(1, "5551234567", "X");
    EXPECT_EQ(w.Controls().Calls->Row(0).name, "Petra Lindqvo");
    w.Db().SetCurrentRecord(1);
    EXPECT_EQ(w.Db().Field("NumCalls"), "");
    EXPECT_EQ(w.Db().Field("LastCall"), "");
}

TEST_F(CallPipelineTest, PrivateAndUnknownCallers) {
    fMain& w = Load();
    Receive(1, "P", "PRIVATE");
    EXPECT_EQ(w.Controls().Calls->Row(0).number, "Private");
    EXPECT_EQ(w.Controls().Calls->Row(0).name, "Private Name");
    // With no number to show, the balloon has two lines instead of the usual three (name, number,
    // line).
    EXPECT_EQ(w.Controls().Tray->BalloonText(), "Private\r\nLine 1");
    // No contact and an area code no "NPA.txt" lists: the fixed text.
    Receive(3, "9999876543", "");
    EXPECT_EQ(w.Controls().Calls->Row(1).name, "Unknown Name");
    ASSERT_EQ(popups_.size(), 2u);
    EXPECT_FALSE(popups_[1].inPhonebook);
}

TEST_F(CallPipelineTest, OutboundCallsNamesAndAbandonedDials) {
    // With this set to 7, the second dial below, "555123" with six digits, leaves no row at all.
    // The first, a full ten digits, gets a row and a log line.
    platform::userstore::Write(DataFolders::kApplicationTitle, "CallHandling", "AbandonedOutDial", "7");
    platform::userstore::Write(DataFolders::kApplicationTitle, "Options", "ShowAllCalls", "1");
    fMain& w = Load();
    State(1, 4);
    Receive(1, "5551234567", "Outgoing", "Out");
    State(1, 0);
    Complete(1, "5551234567", "Outgoing", "10:32pm", 30, false, "Out", "");
    State(2, 4);
    Receive(2, "555123", "Outgoing", "Out");
    Complete(2, "555123", "Outgoing", "10:32pm", 30, false, "Out", "");
    ASSERT_EQ(w.Controls().Calls->Count(), 1);
    EXPECT_EQ(w.Controls().Calls->Row(0).name, "Outgoing Call");
    EXPECT_EQ(w.Controls().Calls->Row(0).duration, "00:30");
    EXPECT_EQ(CallLog(), LogLine("10:32pm", "(555) 123-4567", "Outgoing Call", "1", "Out", "00:30", "", ""));
    // Outbound calls raise neither a pop-up nor an alert, even with ShowAllCalls on.
    EXPECT_TRUE(popups_.empty());
    EXPECT_TRUE(alerts_.empty());
}

// blocks is the number of "Block " calls the fake driver must receive. number is what the unit
// reports, with the contact's number as the default.
struct BlockCase {
    const char* name;
    bool contact;
    const char* spare1;
    bool whiteList;
    bool blockFile;
    bool phonebookClosed;
    int blocks;
    const char* number = "5551234567";  // as the unit reports it
};

class CallBlocking : public CallPipelineTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(CallBlocking, BlocksByTheRules) {
    const BlockCase& c = GetParam();
    if (c.contact) Contact({{"Spare1", c.spare1}});
    if (c.whiteList) Set("Ports", "WhiteList", "1");
    if (c.blockFile) qvtest::WriteFile(DataFolders::DataPath() + "/block.txt", "5551234567\r\n");
    fMain& w = Load();
    // The phonebook is closed after Load, so the lookup during the call finds nothing open, rather
    // than finding no contact.
    if (c.phonebookClosed) w.Db().Close();
    Receive(2, c.number, "CALLER");
    EXPECT_EQ(Blocks(), c.blocks);
    if (c.blocks > 0) {
        EXPECT_EQ(w.PanelText(3), "Blocking");
    }
    // Without IgnoreBlocked a blocked call is still shown.
    EXPECT_EQ(w.Controls().Calls->Count(), 1);
}

// The lambda gives each case its name field as its test name. With the white list and the block
// file both on, an unknown caller is blocked twice, once by each rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, CallBlocking,
    ::testing::Values(BlockCase{"NoRule", true, "0", false, false, false, 0},
                      BlockCase{"BlockFile", false, "0", false, true, false, 1},
                      BlockCase{"ContactFlag", true, "1", false, false, false, 1},
                      BlockCase{"ContactFlagMinusOne", true, "-1", false, false, false, 1},
                      BlockCase{"WhiteListUnknown", false, "0", true, false, false, 1},
                      BlockCase{"WhiteListKnown", true, "0", true, false, false, 0},
                      BlockCase{"WhiteListAndBlockFile", false, "0", true, true, false, 2},
                      BlockCase{"WhiteListPhonebookClosed", true, "0", true, false, true, 0},
                      // Callers with no number can never be on the list.
                      BlockCase{"WhiteListPrivate", true, "0", true, false, false, 1, "P"},
                      BlockCase{"WhiteListUnknownNumber", true, "0", true, false, false, 1, "O"},
                      BlockCase{"WhiteListNoCallerID", true, "0", true, false, false, 1, "No-CallerID"},
                      BlockCase{"WhiteListPrivatePhonebookClosed", true, "0", true, false, true, 1, "PRIVATE"},
                      BlockCase{"PrivateWithoutWhiteList", true, "0", false, false, false, 0, "P"}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

TEST_F(CallPipelineTest, IgnoredBlockedCallLeavesNoTrace) {
    Set("Ports", "IgnoreBlocked", "1");
    qvtest::WriteFile(DataFolders::DataPath() + "/block.txt", "5551234567\r\n");
    Set("Network", "NetServer", "1");
    fMain& w = Load();
    // Messages sent while loading are cleared, so only those caused by the blocked call are
    // checked.
    sent_.clear();
    AnsweredCall(2, "5551234567", "CALLER");
    EXPECT_EQ(Blocks(), 1);
    EXPECT_EQ(w.Controls().Calls->Count(), 0);
    EXPECT_TRUE(popups_.empty());
    EXPECT_TRUE(alerts_.empty());
    // The only trace a blocked, ignored call may leave on the network is its line-state messages.
    for (const auto& s : sent_) EXPECT_EQ(s.rfind("LINSTATE", 0), 0u) << s;
    EXPECT_EQ(CallLog(), "");
    // The next call on the line is an ordinary one again.
    AnsweredCall(2, "5559876543", "OTHER");
    EXPECT_EQ(w.Controls().Calls->Count(), 1);
    EXPECT_NE(CallLog(), "");
}

TEST_F(CallPipelineTest, LanCallNeverBlocksAndShowsNoForeignAddress) {
    Set("Ports", "WhiteList", "1");
    qvtest::WriteFile(DataFolders::DataPath() + "/block.txt", "5551234567\r\n");
    Contact({{"Phone1", "5550000000"}});
    fMain& w = Load();
    // The second argument marks the call as arriving over the LAN with another PC's address. The
    // block file and the white list both match, but no Block is sent, and that address is not
    // shown in the pop-up.
    w.CallReceived({2, "5551234567", "CALLER", "10:32pm", "In"}, {true, "9 Far Rd\r\nElsewhere"});
    // The call went the whole way, its row made.
    EXPECT_EQ(w.Controls().Calls->Count(), 1);
    EXPECT_EQ(Blocks(), 0);
    ASSERT_EQ(popups_.size(), 1u);
    // The contact's Phone1 differs from the caller's number, so the pop-up is neither filled from
    // the phonebook nor from the LAN's address.
    EXPECT_EQ(popups_[0].address, "");
    EXPECT_FALSE(popups_[0].inPhonebook);
}

TEST_F(CallPipelineTest, NestedCallKeepsEachCallsAlertValues) {
    Contact();
    fMain& w = Load();
    // Runs while the outer call's pop-up is being raised, so the nested call is received before
    // the outer call has sent its alert.
    nested_ = [this](fMain&) { Receive(3, "5559876543", "OTHER PERSON", "In", "10:40pm"); };
    Receive(1, "5551234567", "CALLER");
    ASSERT_EQ(alerts_.size(), 2u);
    // The nested call's alert runs first, inside the outer call's pop-up.
    EXPECT_EQ(alerts_[0].line, "3");
    EXPECT_EQ(alerts_[1].line, "1");
    EXPECT_EQ(alerts_[1].name, "Petra Lindqvo");
    EXPECT_EQ(alerts_[1].number, "(555) 123-4567");
    EXPECT_EQ(alerts_[1].stamp, "Mar 14, 2026  10:32pm");
    EXPECT_TRUE(alerts_[1].noNotify == false);
    // The nested call set CallLine last, and the outer call does not set it back.
    EXPECT_EQ(w.Lines().CallLine, "3");
}

TEST_F(CallPipelineTest, BusyPeriodCountsLineStatesAndIsLogged) {
    fMain& w = Load();
    clock_.Set(2026, 3, 14, 10, 0, 0);
    // Three lines take calls. A caller named "Idle" checks that the busy count goes by line state,
    // not by the text shown.
    for (int line = 1; line <= 3; ++line) {
        Ring(line, 1);
        Receive(line, "555123456" + std::to_string(line), "Idle");  // a caller named "Idle"
    }
    EXPECT_FALSE(w.Lines().AllLinesBusy);
    State(4, 4);
    EXPECT_TRUE(w.Lines().AllLinesBusy);
    clock_.Advance(125000);
    State(2, 0);
    EXPECT_FALSE(w.Lines().AllLinesBusy);
    EXPECT_EQ(qvtest::ReadFile(DataFolders::DataPath() + "/BusyLines.log"), "03/14/2026,10:00am,10:02am,125,4\r\n");
}

TEST_F(CallPipelineTest, LanClientLineFilterIgnoresOtherLines) {
    Set("Network", "NetClient", "1");
    Set("Network", "FilterLine", "2");
    fMain& w = Load();
    Receive(1, "5551234567", "CALLER");
    Complete(1, "5551234567", "CALLER", "10:32pm", 5, true);
    EXPECT_EQ(w.Controls().Calls->Count(), 0);
    EXPECT_TRUE(w.Lines().LineCallerName[1].empty());
    Receive(2, "5551234567", "CALLER");
    EXPECT_EQ(w.Controls().Calls->Count(), 1);
}

TEST_F(CallPipelineTest, ServerForwardsAndPopUpsCloseAtTheEnd) {
    Set("Network", "NetServer", "1");
    Set("Options", "AutoClosePopUpEndCall", "1");
    Set("Options", "AutoClosePopTime2", "3");
    Load();
    // Messages sent while loading are cleared, so sent_ holds only this call's.
    sent_.clear();
    AnsweredCall(2, "5551234567", "CALLER NAME");
    ASSERT_EQ(popups_.size(), 1u);
    // With AutoClosePopUpEndCall on, the pop-up gets -1 instead of a number of seconds, and it is
    // closed at the end of the call after AutoClosePopTime2 (3) seconds, recorded as "2/3".
    EXPECT_EQ(popups_[0].displaySeconds, -1);
    // The name travels in the case the row shows ("Caller Name"), and the answered flag travels as
    // -1. The line states go out in the order they were fed: 1, 3, 0.
    const std::vector<std::string> expected = {
        "LINSTATE 2|1", "RECEIVED 2|5551234567|Caller Name|10:32pm||In", "LINSTATE 2|3", "LINSTATE 2|0",
        "COMPLETE 2|5551234567|Caller Name|10:32pm|In|65|-1|  1"};
    EXPECT_EQ(sent_, expected);
    EXPECT_EQ(killed_, std::vector<std::string>{"2/3"});
}

}  // namespace
}  // namespace mainwindow
