// The call-log window "Call Logs": the log as text with its end in view,
// its place on the screen, the save prompt and what a save keeps, the
// keys, and its layout.
#include "HistoryWindowFixture.h"

#include "monitor/mainwindow/history/Log.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "platform/AppendFile.h"
#include "platform/Clock.h"
#include "platform/testing/LayoutCheck.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "tests/support/PlantedFiles.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>
#include <gmock/gmock.h>

namespace historywindow::testing {
namespace {

using ::testing::IsEmpty;

std::string Line(const std::string& name) {
    std::string padded = name;
    padded.resize(40, ' ');
    return "06/15/2026 09:05pm     (555) 123-4567 " + padded + " 2   In    01:05 Yes   3 \r\n";
}

std::string User(const char* key) {
    return platform::userstore::ReadOr(DataFolders::kApplicationTitle, "Screen", key, "<none>");
}

class LogWindowTest : public HistoryWindowFixture {
protected:
    void SetUp() override {
        HistoryWindowFixture::SetUp();
        Set("Ports", "DownLoad", "0");
        qvtest::WriteFile(log_, Line("First Caller") + Line("Second Caller"));
    }
    Log& Open() {
        Load();
        window_->MenuItem("&Open Call Logs")->trigger();
        Log* log = Log::Current();
        EXPECT_NE(log, nullptr);
        return *log;
    }
    void Store(const char* key, const std::string& value) {
        platform::userstore::Write(DataFolders::kApplicationTitle, "Screen", key, value);
    }
};

TEST_F(LogWindowTest, ShowsTheLogWithItsEndInView) {
    Log& log = Open();
    EXPECT_EQ(log.windowTitle(), "Call Logs");
    EXPECT_TRUE(log.isVisible());
    EXPECT_EQ(log.Text1->toPlainText().toStdString(),
              Line("First Caller").substr(0, 103) + "\n" + Line("Second Caller").substr(0, 103) + "\n");
    EXPECT_TRUE(log.Text1->textCursor().atEnd());
    EXPECT_FALSE(log.Changed());
    EXPECT_THAT(platform::testing::LayoutFaults(log), IsEmpty());
    // Opened again, the one window comes to the front.
    window_->ToolbarButton("Logs")->trigger();
    EXPECT_EQ(Log::Current(), &log);
}

// Another user's FIFO where the log was is no log: the window says the
// log is missing, at once, as it does when there is none.
TEST_F(LogWindowTest, AFifoWhereTheLogWasShowsAsAMissingLog) {
    Load();
    const qvtest::PlantedFifo fifo(log_);
    ASSERT_TRUE(fifo.planted());
    window_->MenuItem("&Open Call Logs")->trigger();
    Log* log = Log::Current();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->Text1->toPlainText().toStdString(), "No such file or directory\n\n" + log_);
    EXPECT_TRUE(fifo.NeverOpened());
}

TEST_F(LogWindowTest, ItsPlaceIsKeptOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    using mainwindow::ToPixels;
    using mainwindow::ToTwips;
    // What lies off the screen comes back to its corner at the screen's size.
    Store("LogLeft", "-15");
    Store("LogTop", std::to_string(ToTwips(screen.height())));
    Store("LogWidth", "0");
    Store("LogHeight", "abc");
    Log& log = Open();
    EXPECT_EQ(log.pos(), screen.topLeft());
    EXPECT_EQ(log.width(), ToPixels(ToTwips(screen.width()) - 200));
    EXPECT_EQ(log.height(), ToPixels(ToTwips(screen.height()) - 1000));
    log.close();
    window_.reset();

    Store("LogLeft", "1500");
    Store("LogTop", "900");
    Store("LogWidth", "9000");
    Store("LogHeight", "6000");
    Log& again = Open();
    EXPECT_EQ(again.pos(), screen.topLeft() + QPoint(100, 60));
    EXPECT_EQ(again.size(), QSize(600, 400));
    again.move(screen.topLeft() + QPoint(50, 40));
    again.resize(500, 300);
    again.close();
    EXPECT_EQ(User("LogWidth"), "7500");
    EXPECT_EQ(User("LogHeight"), "4500");
}

TEST_F(LogWindowTest, AnEditIsSavedOnlyWhenTheUserSaysSo) {
    Log& log = Open();
    log.Text1->setPlainText(QString::fromStdString(Line("Edited Caller").substr(0, 103)) + "\n\n");
    EXPECT_TRUE(log.Changed());

    // Cancel keeps the window and the edit.
    boxes_.Queue(platform::Answer::Cancel);
    log.close();
    ASSERT_EQ(Log::Current(), &log);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "Contents Have Changed. Save File?");
    EXPECT_EQ(boxes_.shown()[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_NE(log.Text1->toPlainText().indexOf("Edited Caller"), -1);

    // A call completed meanwhile is kept behind the saved text, and the
    // list shows the saved log.
    ASSERT_EQ(platform::AppendWhole(log_, Line("Meanwhile")), 0);
    boxes_.Queue(platform::Answer::Yes);
    log.close();
    EXPECT_EQ(Log::Current(), nullptr);
    EXPECT_EQ(qvtest::ReadFile(log_), Line("Edited Caller") + Line("Meanwhile"));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Edited Caller", "Meanwhile"}));
}

TEST_F(LogWindowTest, NoLeavesTheLogAsItWas) {
    Log& log = Open();
    log.Text1->appendPlainText("typed");
    boxes_.Queue(platform::Answer::No);
    log.close();
    EXPECT_EQ(Log::Current(), nullptr);
    EXPECT_EQ(qvtest::ReadFile(log_), Line("First Caller") + Line("Second Caller"));
}

// A PC with a serial unit that uses another PC's log never writes it: the
// window closes without asking.
TEST_F(LogWindowTest, ASerialPcOnASharedLogClosesWithoutAsking) {
    Set("Network", "ShareLogs", "1");
    Log& log = Open();
    log.Text1->appendPlainText("typed");
    log.close();
    EXPECT_EQ(Log::Current(), nullptr);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(qvtest::ReadFile(log_), Line("First Caller") + Line("Second Caller"));
}

TEST_F(LogWindowTest, EscapeClosesTheWindow) {
    Log& log = Open();
    QTest::keyClick(log.Text1, Qt::Key_Escape);
    EXPECT_EQ(Log::Current(), nullptr);
    EXPECT_TRUE(boxes_.shown().empty());
}

// A save that fails keeps the window open with the edit, so nothing typed
// is lost.
TEST_F(LogWindowTest, ASaveThatFailsKeepsTheEdit) {
    Log& log = Open();
    log.Text1->appendPlainText("typed");
    mainwindow::fMainTestAccess::Files(*window_).CallLogPath = DataFolders::DataPath() + "/no such folder/CallLogs.txt";
    boxes_.Queue(platform::Answer::Yes);
    log.close();
    ASSERT_EQ(Log::Current(), &log);
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[1].title, "Error");
    mainwindow::fMainTestAccess::Files(*window_).CallLogPath = log_;
    boxes_.Queue(platform::Answer::No);
    log.close();
    EXPECT_EQ(Log::Current(), nullptr);
}

// A log of years: the window opens on its last lines and reads older ones
// as the user goes up to them; Ctrl+Home and select all take the whole
// log, and a save keeps every line it never read.
TEST_F(LogWindowTest, ABigLogIsReadFromItsEndAsTheUserGoesUp) {
    constexpr int kLines = 60000;
    std::string log;
    for (int i = 0; i < kLines; ++i) log += Line("Caller " + std::to_string(i));
    qvtest::WriteFile(log_, log);
    Log& window = Open();
    QPlainTextEdit& text = *window.Text1;
    auto lastShown = [&] {
        const QTextBlock last = text.document()->lastBlock().previous();
        return text.viewport()->rect().contains(text.cursorRect(QTextCursor(last))) &&
               last.text().startsWith(QString::fromStdString(Line("Caller " + std::to_string(kLines - 1)).substr(0, 60)));
    };
    EXPECT_TRUE(lastShown());
    EXPECT_TRUE(text.textCursor().atEnd());
    // Not the whole log: a few pages of it.
    const int first = text.blockCount();
    EXPECT_LT(first, kLines / 4);
    EXPECT_THAT(platform::testing::LayoutFaults(window), IsEmpty());

    // Up to the top: older lines come above, the view stays on the lines
    // it showed.
    QScrollBar* bar = text.verticalScrollBar();
    bar->setValue(0);
    EXPECT_GT(text.blockCount(), first);
    const QTextBlock top = text.cursorForPosition(QPoint(0, 0)).block();
    EXPECT_GT(top.blockNumber(), 0);
    EXPECT_TRUE(top.text().startsWith(
        QString::fromStdString(Line("Caller " + std::to_string(kLines - first + 1)).substr(0, 60))))
        << top.text().toStdString();

    // An edit near the end and a save: the lines never read are kept.
    QTextCursor end(text.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromStdString(Line("Typed Caller").substr(0, 103)));
    boxes_.Queue(platform::Answer::Yes);
    window.close();
    ASSERT_EQ(Log::Current(), nullptr);
    EXPECT_EQ(qvtest::ReadFile(log_), log + Line("Typed Caller"));

    // Ctrl+Home: the whole log read in, the cursor at its first line.
    Log& again = Open();
    QTest::keyClick(again.Text1, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_TRUE(platform::WaitPumpingUntil([&] { return again.Text1->textCursor().atStart(); }, 60000));
    EXPECT_EQ(again.Text1->blockCount(), kLines + 2);
    EXPECT_TRUE(again.Text1->document()->firstBlock().text().startsWith("06/15/2026 09:05pm     (555) 123-4567 Caller 0 "));
    again.close();

    // Select all, by its key or from the box's menu, before the older
    // lines were read, takes all of them.
    const std::vector<std::pair<const char*, std::function<void(QPlainTextEdit&)>>> selectAll = {
        {"Ctrl+A", [](QPlainTextEdit& box) { QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier); }},
        {"the menu's Select All",
         [](QPlainTextEdit& box) {
             emit box.customContextMenuRequested(QPoint(10, 10));
             QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             QAction* all = menu->findChild<QAction*>("select-all");
             ASSERT_NE(all, nullptr);
             all->trigger();
             menu->close();
         }},
    };
    for (const auto& [how, select] : selectAll) {
        SCOPED_TRACE(how);
        Log& window = Open();
        QPlainTextEdit& box = *window.Text1;
        ASSERT_LT(box.blockCount(), kLines / 4);
        select(box);
        ASSERT_TRUE(platform::WaitPumpingUntil([&] { return box.textCursor().hasSelection(); }, 60000));
        EXPECT_EQ(box.blockCount(), kLines + 2);
        EXPECT_EQ(box.textCursor().selectedText().size(), box.document()->characterCount() - 1);
        window.close();
    }
}

TEST_F(LogWindowTest, NameUpdateRenamesTheCallerInTheLog) {
    Load();
    NameUpdate(*window_, "(555) 123-4567", "Petra Lindqvo");
    EXPECT_EQ(qvtest::ReadFile(log_), Line("Petra Lindqvo") + Line("Petra Lindqvo"));
    // A log that cannot be rewritten asks; Retry tries again.
    mainwindow::fMainTestAccess::Files(*window_).CallLogPath = DataFolders::DataPath() + "/missing.txt";
    boxes_.Queue(platform::Answer::Retry);
    boxes_.Queue(platform::Answer::Abort);
    NameUpdate(*window_, "(555) 123-4567", "X");
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_NE(boxes_.shown()[0].text.find("Module Name: modMain\r\nProcedure Name: NameUpdate."), std::string::npos);
}

}  // namespace
}  // namespace historywindow::testing
