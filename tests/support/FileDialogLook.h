#pragma once
// A look at the next file dialog the program opens on the X desktop, for
// the tests of the dialogs themselves: once its file list holds the
// folder's entries with their sizes, types and dates, and shows them whole
// (or 3 s after, when it never does), what the server and the dialog show
// is kept, the screen is saved as a picture, and the dialog is cancelled.
// A dialog that has not listed the folder 30 s after it was mapped is
// cancelled with nothing kept (listed stays false).
#include <QRect>

#include <functional>
#include <string>
#include <vector>

namespace qvtest {

struct FileDialogSeen {
    bool listed = false;           // the dialog showed the entries
    QRect onServer;                // its place and size as the X server has it
    std::vector<std::string> layoutFaults;       // platform::testing::LayoutFaults
    std::vector<std::string> columnsOutOfSight;  // headings not wholly in the list's view
    std::string nameBox;           // the text of its file name box
};

// Runs ask, which opens the dialog and waits for the user; `entries` is how
// many the list shows (folders included). picture: the name of the screen
// picture (XServerView::SaveScreen).
FileDialogSeen LookAtFileDialog(const std::function<void()>& ask, int entries, const std::string& picture);

}  // namespace qvtest
