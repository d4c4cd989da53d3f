/*
 * Looks at a file dialog as it shows on the X server. ask opens the modal dialog. From inside the
 * dialog's own event loop, a 20 ms timer waits until the dialog is viewable and its list shows the
 * expected entries. It then records layout faults, columns out of sight, geometry and the name
 * box. Finally it saves a screenshot and rejects the dialog so ask returns.
 */
#include "tests/support/FileDialogLook.h"

#include "platform/testing/LayoutCheck.h"
#include "tests/support/XServerView.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

namespace qvtest {
namespace {

// The entries are there with their sizes (a folder has none), types and
// dates.
bool Listed(const QTreeView& list, int entries) {
    const QAbstractItemModel* model = list.model();
    const QModelIndex root = list.rootIndex();
    if (model->rowCount(root) != entries) return false;
    for (int r = 0; r < entries; ++r) {
        // Column 2 holds the type. A folder has no size, so its check starts at column 2.
        const bool folder = model->index(r, 2, root).data().toString() == "Folder";
        for (int c = folder ? 2 : 1; c < model->columnCount(root); ++c)
            if (model->index(r, c, root).data().toString().isEmpty()) return false;
    }
    return true;
}

std::vector<std::string> OutOfSight(const QTreeView& list) {
    std::vector<std::string> out;
    const QHeaderView* header = list.header();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const int start = header->sectionViewportPosition(c);
        // A column counts as out of sight when it starts left of the viewport or ends past its
        // right edge.
        if (start < 0 || start + header->sectionSize(c) > list.viewport()->width())
            out.push_back(list.model()->headerData(c, Qt::Horizontal).toString().toStdString());
    }
    return out;
}

}  // namespace

FileDialogSeen LookAtFileDialog(const std::function<void()>& ask, int entries, const std::string& picture) {
    FileDialogSeen seen;
    XServerView x;
    QElapsedTimer opened, listed;
    bool done = false;
    QTimer watch;
    watch.setInterval(20);
    // The dialog runs a loop of its own: the watch looks at it from there.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (done || !dialog || !x.Viewable(*dialog)) return;
        if (!opened.isValid()) opened.start();
        auto* list = dialog->findChild<QTreeView*>("treeView");
        if (!list || !Listed(*list, entries)) {
            // A dialog that never lists the folder is given up, not waited on.
            if (opened.elapsed() > 30000) dialog->reject();
            return;
        }
        if (!listed.isValid()) listed.start();
        seen.listed = true;
        seen.layoutFaults = platform::testing::LayoutFaults(*dialog);
        seen.columnsOutOfSight = OutOfSight(*list);
        const bool whole = seen.layoutFaults.empty() && seen.columnsOutOfSight.empty();
        // Faults get three seconds after listing to clear; after that, what is seen is recorded.
        if (!whole && listed.elapsed() < 3000) return;
        // Keeps later ticks from recording again before the dialog closes.
        done = true;
        seen.onServer = x.Geometry(*dialog);
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) seen.nameBox = name->text().toStdString();
        HoldsFor([] { return true; }, 300);  // drawn
        XServerView::SaveScreen(picture);
        // Rejecting ends the dialog's loop, so ask returns and seen can be given back.
        dialog->reject();
    });
    watch.start();
    ask();
    return seen;
}

}  // namespace qvtest
