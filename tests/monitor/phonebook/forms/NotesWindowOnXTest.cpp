// The notes window on a desktop with a window manager (scripts/x-desktop.sh):
// opened from the caller list it takes the focus, as the X server and the
// keys typed show.
#include "tests/monitor/phonebook/forms/FormsFixture.h"

#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/phonebook/forms/MemoForm.h"
#include "tests/support/XServerView.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QProcess>

namespace phonebookforms::testing {
namespace {


class NotesWindowOnX : public FormsTest {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        FormsTest::SetUp();
    }
};

TEST_F(NotesWindowOnX, TheMemoOfTheCallerListTakesTheFocus) {
    Contact(kMary);
    mainwindow::fMain& main = Load();
    qvtest::XServerView x;
    main.Controls().Calls->AddRow({"1", "Mary Major", "(555) 123-0001", "01/05   03:04pm", "In", "", "", ""});
    ASSERT_TRUE(qvtest::WaitFor([&] { return x.ActiveWindow() == main.winId(); }, 5000));
    main.Controls().ListView1->setFocus();
    ASSERT_TRUE(main.PrepareListPopup(0));
    main.MenuItem("&Memo")->trigger();
    MemoForm* form = MemoForm::Current();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(qvtest::WaitFor([&] { return x.ActiveWindow() == form->winId(); }, 3000))
        << "the window manager names " << x.ActiveWindow() << " active, not the notes " << form->winId();
    ASSERT_TRUE(qvtest::WaitFor([&] { return QApplication::focusWidget() == form->tMemo; }, 3000));
    // What the user types goes into the notes, not into the caller list.
    QProcess::execute("xdotool", {"type", "--delay", "20", " and cake"});
    EXPECT_TRUE(qvtest::WaitFor([&] { return form->tMemo->toPlainText() == "Likes tea and cake"; }, 3000))
        << form->tMemo->toPlainText().toStdString();
    qvtest::HoldsFor([] { return true; }, 200);  // the typing drawn
    EXPECT_TRUE(qvtest::XServerView::SaveScreen("notes-over-the-caller-list"));
}

}  // namespace
}  // namespace phonebookforms::testing
