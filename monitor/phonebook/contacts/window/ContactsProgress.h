#pragma once
// The contacts folder's reading in the main window's status bar: while the
// index's own thread reads a folder (at the start, or after a change), the
// first panel says how far it has come, and gets back what it said once the
// reading is done. A lookup that waits for the reading says so the same
// way, the window handling nothing else meanwhile.
#include "monitor/phonebook/contacts/ContactsIndex.h"

#include <functional>
#include <string>

class QMainWindow;

namespace contactswindow {

// The status bar the reading shows in: the window that keeps it (and the
// follower), and its first panel's text, read and set.
struct ReadingPanel {
    QMainWindow* window = nullptr;
    std::function<std::string()> text;
    std::function<void(const std::string&)> setText;
};

// The panel's text for the progress: " Reading Contacts... 40%".
std::string ReadingText(const contacts::IndexProgress& progress);

// Where the reading's progress is asked; by default the index of the run.
using ReadingSource = std::function<contacts::IndexProgress()>;
ReadingSource IndexReading();

// Follows the reading in the window's status bar from now on, a few times
// a second (one follower a window: asked again, it takes the new source).
void FollowReading(const ReadingPanel& panel, ReadingSource source = IndexReading());

// Shows the progress at once, the window handling no event (a lookup waits).
void ShowReadingNow(const ReadingPanel& panel, const contacts::IndexProgress& progress);

}  // namespace contactswindow
