// The speed dialer's Contacts tab: the tree of both pages, the name and
// number boxes with Update, Delete, and moving an entry by drag and drop.
#include "monitor/phonebook/dialing/window/fDialer.h"

#include "common/RuntimeError.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/mainwindow/ViewLayout.h"
#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

namespace dialing {
namespace {

// MIME type whose data is the dragged entry's slot number as text. TreeDrag ignores any drag
// without it.
constexpr const char* kSlotFormat = "application/x-quorvane-speed-slot";
constexpr int kKeyRole = Qt::UserRole;
// The tree scrolls up while a drag is this close below its top edge.
constexpr int kScrollUpTwips = 15;

// Every node keeps its key in UserRole: "k0" or "k1" for a page heading, and "k2" followed by the
// slot for an entry, as FillTree sets them.
std::string Key(const QTreeWidgetItem* node) { return node->data(0, kKeyRole).toString().toStdString(); }

QPoint PositionOf(QEvent* event) {
    // Drop events and mouse events carry their position in unrelated classes, so the type is
    // tested before the cast.
    if (auto* drop = dynamic_cast<QDropEvent*>(event)) return drop->position().toPoint();
    return static_cast<QMouseEvent*>(event)->position().toPoint();
}

}  // namespace

int fDialer::SlotOf(const QTreeWidgetItem* node) {
    if (node == nullptr) return 0;
    const std::string key = Key(node);
    // Example: "k217" gives slot 17, "k25" gives slot 5, and the heading key "k1" gives 0.
    if (key.rfind("k2", 0) != 0 || key.size() < 3) return 0;
    return std::atoi(key.c_str() + 2);
}

QTreeWidgetItem* fDialer::NodeOfSlot(int slot) const {
    if (slot < 1 || slot > SpeedDB::kSlots) return nullptr;
    const int page = (slot - 1) / SpeedDB::kSlotsPerPage;
    // Page 0 holds slots 1 to 14 and page 1 holds 15 to 28. Example: slot 15 gives page 1, child
    // 0. The tree must already hold both headings.
    return TreeView1->topLevelItem(page)->child((slot - 1) % SpeedDB::kSlotsPerPage);
}

namespace {

QString NodeText(const std::string& name, const std::string& number) {
    // An entry with only a name, or only a number, is shown as "<empty>" too.
    return name.empty() || number.empty() ? QString("<empty>") : platform::FromAnsi(name);
}

}  // namespace

void fDialer::FillTree() {
    // When Read yields nothing, the arrays keep their current values.
    if (const auto entries = Db().Read()) {
        for (int slot = 1; slot <= SpeedDB::kSlots; ++slot) {
            SpeedNames[slot] = (*entries)[slot - 1].Name;
            SpeedNumbers[slot] = (*entries)[slot - 1].Number;
        }
    }
    // Cleared before clear() deletes the items these pointers refer to.
    CurrentNode = DragNode = DropHighlight = nullptr;
    TreeView1->clear();
    for (int page = 0; page < 2; ++page) {
        const int first = page * SpeedDB::kSlotsPerPage + 1;
        const int last = first + SpeedDB::kSlotsPerPage - 1;
        // The headings read "Buttons 1 - 14" and "Buttons 15 - 28".
        auto* root = new QTreeWidgetItem(TreeView1, {QString("Buttons %1 - %2").arg(first).arg(last)});
        root->setData(0, kKeyRole, QString("k%1").arg(page));
        for (int slot = first; slot <= last; ++slot) {
            auto* node = new QTreeWidgetItem(root, {NodeText(SpeedNames[slot], SpeedNumbers[slot])});
            node->setData(0, kKeyRole, QString("k2%1").arg(slot));
        }
    }
    TreeView1->expandAll();
}

void fDialer::TreeView1_NodeClick(QTreeWidgetItem* node) {
    // Update stays disabled until a box is edited again; setText below does not emit textEdited.
    cAssign->setEnabled(false);
    const int slot = SlotOf(node);
    // A heading, or no node, clears the selection and the boxes, so Update has no target.
    if (slot == 0) {
        CurrentSlot = 0;
        CurrentNode = nullptr;
        tSpeedName->clear();
        tSpeedNum->clear();
        return;
    }
    tSpeedName->setText(platform::FromAnsi(SpeedNames[slot]));
    tSpeedNum->setText(platform::FromAnsi(SpeedNumbers[slot]));
    CurrentSlot = slot;
    CurrentNode = node;
}

bool fDialer::NumberKey(QKeyEvent* key) {
    const QString text = key->text();
    // Only printable keys count, so Backspace, Delete and arrows always pass.
    const bool typing = !text.isEmpty() && text.at(0).isPrint();
    // A key that would replace selected text is let through. Otherwise, at 30 characters after
    // trimming blanks, the key is swallowed and a box explains why.
    if (typing && !tSpeedNum->hasSelectedText() &&
        calls::TrimBlanks(platform::ToAnsi(tSpeedNum->text())).size() >= kMaxNumberLength) {
        platform::ShowBox("Maximum length of phone\rnumber is 30 characters", platform::Buttons::OK,
                          platform::Icon::Information, "Quorvane");
        return true;
    }
    return false;
}

void fDialer::cAssign_Click() {
    // CurrentNode is null after a heading click, after an Update, and after FillTree, so the user
    // must pick an entry each time.
    if (CurrentNode == nullptr) {
        platform::ShowBox("You must first select a location for the new entry", platform::Buttons::OK,
                          platform::Icon::Critical, "Error");
        return;
    }
    const int slot = CurrentSlot;
    SpeedNames[slot] = platform::ToAnsi(tSpeedName->text());
    SpeedNumbers[slot] = platform::ToAnsi(tSpeedNum->text());
    CurrentNode->setText(0, NodeText(SpeedNames[slot], SpeedNumbers[slot]));
    // Cleared so that a second Update needs a new selection.
    CurrentNode = nullptr;
    // Only this slot is written. If the write fails, the box reports it, but the arrays and tree
    // keep the new values.
    WriteSlots({{slot, {SpeedNames[slot], SpeedNumbers[slot]}}}, "cAssign_Click");
    cAssign->setEnabled(false);
    // Re-reads the file and relabels the Dial buttons, so they show what was stored.
    GetDialerNum();
}

void fDialer::DeleteEntry() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    const int slot = SlotOf(node);
    // A heading, or no current item, leaves everything as it is.
    if (slot == 0) return;
    SpeedNames[slot].clear();
    SpeedNumbers[slot].clear();
    node->setText(0, "<empty>");
    tSpeedName->clear();
    tSpeedNum->clear();
    // The handler name only appears in the error box's title.
    WriteSlots({{slot, {}}}, "Form_KeyDown");
    GetDialerNum();
}

void fDialer::WriteSlots(const std::vector<std::pair<int, SpeedDialEntry>>& records, const char* handler) {
    try {
        // Failures are shown in a box and not passed on to the caller.
        Db().WriteSlots(records);
    } catch (const RuntimeError& e) {
        platform::ShowBox(e.description(), platform::Buttons::OK, platform::Icon::Critical,
                          std::string("Procedure ") + handler + ":  Line 0");
    }
}

void fDialer::TreeView1_MouseDown(QTreeWidgetItem* node) {
    if (node) TreeView1->setCurrentItem(node);
    // Kept even when null, so a press on empty space starts no drag.
    DragNode = node;
    ClearDropHighlight();
}

void fDialer::ClearDropHighlight() {
    if (DropHighlight) DropHighlight->setBackground(0, QBrush());
    DropHighlight = nullptr;
}

void fDialer::TreeView1_DragOver(QTreeWidgetItem* node, int y) {
    if (node != DropHighlight) {
        ClearDropHighlight();
        // A lightened highlight colour, so the drop target is marked apart from the selection.
        if (node) node->setBackground(0, TreeView1->palette().brush(QPalette::Highlight).color().lighter(160));
        DropHighlight = node;
    }
    // Within kScrollUpTwips of the top, converted to pixels and at least 1, each drag move scrolls
    // up one step. Otherwise the hovered node is kept in view.
    if (y < std::max(1, mainwindow::ToPixels(kScrollUpTwips))) {
        QScrollBar* bar = TreeView1->verticalScrollBar();
        bar->setValue(bar->value() - bar->singleStep());
    } else if (node) {
        TreeView1->scrollToItem(node);
    }
}

void fDialer::TreeView1_DragDrop() {
    // The target is the last highlighted node, so the entry lands where the highlight showed.
    QTreeWidgetItem* target = DropHighlight;
    QTreeWidgetItem* source = DragNode;
    const int from = SlotOf(source);
    const int to = SlotOf(target);
    ClearDropHighlight();
    // Nothing to move: no target, a heading, the same text (the source
    // itself too), or an empty slot, whose move would only erase the target.
    if (!target || !source || from == 0 || to == 0 || source->text(0) == target->text(0) ||
        (SpeedNames[from].empty() && SpeedNumbers[from].empty()))
        return;
    // The target's previous entry is overwritten, not swapped, and the source becomes "<empty>".
    target->setText(0, source->text(0));
    source->setText(0, "<empty>");
    SpeedNames[to] = SpeedNames[from];
    SpeedNumbers[to] = SpeedNumbers[from];
    SpeedNames[from].clear();
    SpeedNumbers[from].clear();
    // Both slots are written in one call: the source cleared, and the target given the moved
    // entry.
    WriteSlots({{from, {}}, {to, {SpeedNames[to], SpeedNumbers[to]}}}, "TreeView1_DragDrop");
    TreeView1->setCurrentItem(target);
    tSpeedName->setText(platform::FromAnsi(SpeedNames[to]));
    tSpeedNum->setText(platform::FromAnsi(SpeedNumbers[to]));
    CurrentSlot = to;
    CurrentNode = target;
    DragNode = nullptr;
    // Re-reads and relabels, so the Dial tab's buttons follow the move.
    GetDialerNum();
}

bool fDialer::TreeMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = PositionOf(event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) {
            TreeView1_MouseDown(TreeView1->itemAt(at));
            dragStart_ = at;
        }
        return false;
    }
    // Only a move with the left button held, after a press on a node, can start a drag.
    if (!(mouse->buttons() & Qt::LeftButton) || DragNode == nullptr) return false;
    // The tree does not follow the pointer with its selection while an
    // entry may be dragged: the drop selects the moved entry.
    if ((at - dragStart_).manhattanLength() < QApplication::startDragDistance()) return true;
    auto* drag = new QDrag(TreeView1);
    auto* mime = new QMimeData;
    mime->setData(kSlotFormat, QByteArray::number(SlotOf(DragNode)));
    drag->setMimeData(mime);
    drag->setPixmap(TreeView1->viewport()->grab(TreeView1->visualItemRect(DragNode)));
    // exec runs until the drag ends, and the drop itself is handled meanwhile through TreeDrag;
    // the drag state is reset afterwards.
    drag->exec(Qt::MoveAction);
    ClearDropHighlight();
    DragNode = nullptr;
    return true;
}

void fDialer::TreeDrag(QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    // A drag not carrying a slot, such as one from another program, is refused.
    if (!drop->mimeData()->hasFormat(kSlotFormat)) {
        drop->ignore();
        return;
    }
    const QPoint at = PositionOf(event);
    if (event->type() == QEvent::Drop) {
        // The drop first updates the highlight to the node under the drop point, because
        // TreeView1_DragDrop takes its target from DropHighlight.
        TreeView1_DragOver(TreeView1->itemAt(at), at.y());
        TreeView1_DragDrop();
    } else {
        TreeView1_DragOver(TreeView1->itemAt(at), at.y());
    }
    drop->acceptProposedAction();
}

}  // namespace dialing
