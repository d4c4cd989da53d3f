#pragma once
// A window's keys typed on the X server of a desktop with a window manager
// (scripts/x-desktop.sh), as a user types them: a table of rows (window,
// key, what the key does), each with the caret in one of the window's text
// boxes, so a letter that no control takes shows up in the box. Each
// window also passes the check of its underlined letters (KeyFaults).
//
//     qvtest::KeyTable keys;
//     keys.Check({{"settings", "alt+e", "close the dialog", [&] { return keys.Active(dialog, box); },
//                  [&] { return !dialog->isVisible(); }}},
//                [&] { CloseWhatIsOpen(); });
#include "platform/testing/KeyCheck.h"
#include "tests/support/XServerView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QWidget;

namespace qvtest {

struct KeyRow {
    std::string window;
    std::string keys;    // as xdotool names them: "alt+a", "Escape"
    std::string action;  // what the key does, in the words of a failure
    // Shows the window and returns it active (KeyTable::Active); nullptr
    // when it did not come.
    std::function<QWidget*()> open;
    std::function<bool()> done;
    // The key's work is to change the text of the box the caret is in.
    bool changesBox = false;
};

class KeyTable {
public:
    // Letters two captions of a window share on purpose (KeyFaults).
    explicit KeyTable(std::vector<platform::testing::SharedLetter> shared = {});
    ~KeyTable();
    KeyTable(const KeyTable&) = delete;
    KeyTable& operator=(const KeyTable&) = delete;

    // The window shown and active as the window manager names it, the
    // caret at the end of box (none: where the window put it).
    QWidget* Active(QWidget* window, QWidget* box = nullptr);

    // Each row: the window opened, its letters checked, the keys typed,
    // the work waited for, the box's text the same unless the work was to
    // change it, then closeAll (and any menu still open) closes what the
    // row left.
    void Check(const std::vector<KeyRow>& rows, const std::function<void()>& closeAll);

    // The window (a menu, a dialog) is mapped on the X server.
    bool OnScreen(const QWidget* window) const;

    // For a button whose work shows nowhere else: from now on, Pressed()
    // tells whether it was pressed.
    void WatchPress(QAbstractButton* button);
    bool Pressed() const { return *pressed_; }

    // The help pages the keys opened: noted, never handed to the desktop.
    const std::vector<std::string>& HelpPages() const { return helpPages_; }
    // The classes of the modal windows the keys opened over the row's
    // window (a calendar, a preview), each closed once the X server
    // showed it.
    const std::vector<std::string>& ModalsShown() const { return modals_; }

private:
    void Check(const KeyRow& row);

    XServerView x_;
    std::vector<platform::testing::SharedLetter> shared_;
    // Shared with the buttons watched, which may outlive the table.
    std::shared_ptr<bool> pressed_ = std::make_shared<bool>(false);
    std::vector<std::string> helpPages_;
    std::vector<std::string> modals_;
};

}  // namespace qvtest
