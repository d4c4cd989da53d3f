// The call-log window on a big log, on a desktop with a window manager
// (scripts/x-desktop.sh): what the X server shows of it at once is the
// log's last lines, and Ctrl+Home typed there takes the user to the log's
// first line; the window passes the layout check. Pictures of both for a
// person to look at.
#include "HistoryWindowFixture.h"

#include "monitor/mainwindow/history/Log.h"
#include "platform/testing/LayoutCheck.h"
#include "tests/support/XServerView.h"

#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <gmock/gmock.h>

namespace historywindow::testing {
namespace {

using ::testing::IsEmpty;

constexpr int kLines = 100000;

std::string Line(int i) {
    std::string name = i == kLines - 1 ? "Last Caller Of The Log" : i == 0 ? "First Caller Of The Log"
                                                                         : "Caller " + std::to_string(i);
    name.resize(40, ' ');
    return "06/15/2026 09:05pm     (555) 123-4567 " + name + " 2   In    01:05 Yes   3 \r\n";
}

// What the server shows of the widget: the window's picture there.
QImage OnServer(QWidget* widget) {
    QWidget* top = widget->window();
    const QPixmap all = top->screen()->grabWindow(top->winId());
    return all.copy(QRect(widget->mapTo(top, QPoint(0, 0)), widget->size())).toImage().convertToFormat(QImage::Format_RGB32);
}

class LogWindowOnX : public HistoryWindowFixture {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        HistoryWindowFixture::SetUp();
        Set("Ports", "DownLoad", "0");
        std::string log;
        for (int i = 0; i < kLines; ++i) log += Line(i);
        qvtest::WriteFile(log_, log);
    }

    // The block's line is in the box's view, and the server shows the view
    // as the box draws it now.
    static bool Shown(QPlainTextEdit& text, const QTextBlock& block) {
        QApplication::processEvents();
        return text.viewport()->rect().contains(text.cursorRect(QTextCursor(block))) &&
               OnServer(text.viewport()) == text.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(LogWindowOnX, OpensOnTheLogsEndAndCtrlHomeGoesToItsStart) {
    Load();
    window_->MenuItem("&Open Call Logs")->trigger();
    Log* log = Log::Current();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(log));
    QPlainTextEdit& text = *log->Text1;
    const QTextBlock last = text.document()->lastBlock().previous();
    ASSERT_TRUE(last.text().contains("Last Caller Of The Log"));
    EXPECT_TRUE(qvtest::WaitFor([&] { return Shown(text, last); }, 5000));
    EXPECT_THAT(platform::testing::LayoutFaults(*log), IsEmpty());
    EXPECT_TRUE(qvtest::XServerView::SaveScreen("call-log-window-big-log-end"));

    qvtest::XServerView x;
    qvtest::XServerView::Activate(qvtest::XServerView::Id(*log));
    ASSERT_TRUE(qvtest::WaitFor([&] { return QApplication::focusWidget() == &text; }, 5000));
    qvtest::XServerView::Keys("ctrl+Home");
    ASSERT_TRUE(qvtest::WaitFor([&] { return text.textCursor().atStart(); }, 60000));
    const QTextBlock first = text.document()->firstBlock();
    EXPECT_TRUE(first.text().contains("First Caller Of The Log")) << first.text().toStdString();
    EXPECT_TRUE(qvtest::WaitFor([&] { return Shown(text, first); }, 5000));
    EXPECT_EQ(text.blockCount(), kLines + 1);
    EXPECT_THAT(platform::testing::LayoutFaults(*log), IsEmpty());
    EXPECT_TRUE(qvtest::XServerView::SaveScreen("call-log-window-big-log-start"));
}

}  // namespace
}  // namespace historywindow::testing
