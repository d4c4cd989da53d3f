/*
 * Runs the key-table checks. Each row's window is opened and made active, as the X server sees it,
 * and its underlined letters are checked. The keys are then sent with xdotool and the result is
 * awaited, while a timer closes any modal window the keys open. Help pages go into a list until
 * the destructor clears that opener.
 */
#include "tests/support/KeyTable.h"

#include "platform/Help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTextEdit>
#include <QTimer>

#include <gmock/gmock.h>

namespace qvtest {
namespace {

// What a box holds as the user sees it; a list that is not typed into
// shows its choice, which a typed letter would move.
QString TextOf(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(box)) return text->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(box)) return rich->toPlainText();
    if (const auto* list = qobject_cast<const QComboBox*>(box)) return list->currentText();
    return {};
}

// Closes the active popup until none is left, since closing one can make another active.
void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

}  // namespace

KeyTable::KeyTable(std::vector<platform::testing::SharedLetter> shared) : shared_(std::move(shared)) {
    platform::SetHelpOpener([this](const std::string& page) {
        helpPages_.push_back(page);
        return true;
    });
}

KeyTable::~KeyTable() { platform::SetHelpOpener(nullptr); }

QWidget* KeyTable::Active(QWidget* window, QWidget* box) {
    window->show();
    window->raise();
    window->activateWindow();
    // Waits up to 5 s for the window manager to make the window active, then up to 3 s for the
    // focus; nullptr on either timeout.
    if (!WaitFor([&] { return x_.ActiveWindow() == window->winId(); }, 5000)) return nullptr;
    if (box == nullptr) return window;
    box->setFocus(Qt::OtherFocusReason);
    if (!WaitFor([&] { return QApplication::focusWidget() == box; }, 3000)) return nullptr;
    // The caret goes to the end, so a stray letter lands after the existing text.
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->end(false);
    if (auto* text = qobject_cast<QPlainTextEdit*>(box)) text->moveCursor(QTextCursor::End);
    return window;
}

bool KeyTable::OnScreen(const QWidget* window) const {
    return window != nullptr && window->isVisible() && x_.Viewable(*window);
}

void KeyTable::WatchPress(QAbstractButton* button) {
    *pressed_ = false;
    // The connection's context is the button, so it ends with the button; the captured copy of the
    // shared flag keeps the flag alive past the table.
    QObject::connect(button, &QAbstractButton::clicked, button, [pressed = pressed_] { *pressed = true; });
}

void KeyTable::Check(const std::vector<KeyRow>& rows, const std::function<void()>& closeAll) {
    for (const KeyRow& row : rows) {
        *pressed_ = false;
        helpPages_.clear();
        modals_.clear();
        Check(row);
        CloseMenus();
        closeAll();
        // Deletes what closeAll scheduled with deleteLater before the next row opens its window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void KeyTable::Check(const KeyRow& row) {
    SCOPED_TRACE(row.window + ", " + row.keys + ": " + row.action);
    QPointer<QWidget> window = row.open();
    // A fatal failure returns from this row only; the loop still closes what is open and moves on.
    ASSERT_NE(window, nullptr) << "the window shown and active, the caret in its box";
    EXPECT_THAT(platform::testing::KeyFaults(*window, shared_), ::testing::IsEmpty());
    QPointer<QWidget> box = QApplication::focusWidget();
    const QString before = TextOf(box);
    // A modal window runs a loop of its own: the watch looks at it from
    // there.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Only a modal that is not the row's window and is mapped on the X server is noted and
        // closed.
        if (modal == nullptr || modal == window || !x_.Viewable(*modal)) return;
        modals_.push_back(modal->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    });
    watch.start();
    // Blocks until xdotool has sent the keys, 50 ms apart.
    QProcess::execute("xdotool", {"key", "--delay", "50", QString::fromStdString(row.keys)});
    EXPECT_TRUE(WaitFor(row.done, 5000)) << "the key did not " << row.action;
    if (box && !row.changesBox) {
        EXPECT_EQ(TextOf(box).toStdString(), before.toStdString()) << "the key typed into the box";
    }
}

}  // namespace qvtest
