/*
 * Finds layout faults in a shown window by walking every descendant widget once. Each widget that
 * is shown in the window and not inside a compound control has its text measured against the room
 * its style gives it. When the window itself placed that widget, it must also lie within its
 * parent. A second pass compares the placed children of the window, and of each shown non-compound
 * widget, pair by pair for overlaps, skipping pairs that the rules name. The Checker holds the
 * window, the rules and the growing list of faults, and every fault line starts with Describe so
 * the control can be found by class, object name and shown text.
 */
#include "platform/testing/LayoutCheck.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <set>

namespace platform::testing {
namespace {

// Only this many rows under a view's root index are measured, which bounds the delegate size-hint
// calls for a long model; rows past it are never checked.
constexpr int kMaxRowsChecked = 500;
// A longer text keeps its first 37 characters and gains "...", so a quoted text never runs past 40
// characters.
constexpr int kMaxTextShown = 40;

// The text as drawn: "&&" is one "&", "&x" an underlined x.
QString WithoutMnemonic(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // An "&" skips itself and keeps the next character, so "&&" yields one "&" and "&Save"
        // yields "Save"; a trailing "&" has no next character and stays as it is.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Rich text is turned into plain text through a QTextDocument, while plain text loses its mnemonic
// markers only when the label has a buddy; without a buddy the "&" is kept as written.
QString LabelText(const QLabel* label) {
    const QString text = label->text();
    // AutoText counts as rich only when Qt::mightBeRichText guesses so from the text itself.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return label->buddy() ? WithoutMnemonic(text) : text;
}

// Gives the text that fault lines quote and that Intended matches against; widgets of any other
// kind give an empty string, and a combo box with no current entry (index -1) gives its
// placeholder.
QString ShownText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return LabelText(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return WithoutMnemonic(button->text());
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentIndex() < 0 ? combo->placeholderText() : combo->currentText();
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) return WithoutMnemonic(box->title());
    return {};
}

// Newlines become spaces so each fault stays one readable line.
std::string Quoted(QString text) {
    text.replace('\n', ' ');
    if (text.size() > kMaxTextShown) text = text.left(kMaxTextShown - 3) + "...";
    return "\"" + text.toStdString() + "\"";
}

// Builds the class name, then the object name and the shown text when each is not empty, e.g.
// QPushButton cUpdate "Save".
std::string Describe(const QWidget* w) {
    std::string name = w->metaObject()->className();
    if (!w->objectName().isEmpty()) name += " " + w->objectName().toStdString();
    const QString text = ShownText(w);
    if (!text.isEmpty()) name += " " + Quoted(text);
    return name;
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Controls made of parts that Qt places itself: their parts are not checked.
bool IsCompound(const QWidget* w) {
    // Shown rejects any widget below one of these, and Run skips overlap checks among their
    // children, so only the control as a whole is measured.
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QScrollBar*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QHeaderView*>(w) ||
           qobject_cast<const QMenuBar*>(w);
}

// True for the viewport child of a scroll area, whose content is moved by scrolling; Placed
// excludes it, and CheckInsideParent does not test its children against it.
bool IsViewport(const QWidget* w) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// Every check method appends to faults_, which Run returns once all passes are done; window_ and
// rules_ are references, so the caller's objects must outlive the Checker.
class Checker {
public:
    Checker(const QWidget& window, const LayoutRules& rules) : window_(window), rules_(rules) {}

    std::vector<std::string> Run() {
        // A window that is not shown has not yet had its layouts set the geometry of its controls,
        // so a single fault is returned instead of meaningless size checks.
        if (!window_.isVisible()) return {Describe(&window_) + " is not shown: its controls have no place yet"};
        // findChildren returns all descendants, not just direct children, so text and parent
        // checks reach every nesting depth in this one loop.
        for (QWidget* w : window_.findChildren<QWidget*>()) {
            if (!Shown(w)) continue;
            CheckText(w);
            if (Placed(w)) CheckInsideParent(w);
        }
        // Overlaps are only compared among siblings: first the window's own children, then the
        // children of each shown widget whose parts Qt does not place itself.
        CheckOverlaps(&window_);
        for (QWidget* w : window_.findChildren<QWidget*>())
            if (Shown(w) && !IsCompound(w)) CheckOverlaps(w);
        return faults_;
    }

private:
    // Each line starts with the widget's description, then the message, e.g. QLabel "Name:" cuts
    // its text: needs 141x14 px, has 123x14.
    void Fault(const QWidget* w, const std::string& what) { faults_.push_back(Describe(w) + " " + what); }

    // Visible in this window, not in a pop-up or window of its own, and
    // not a part of a compound control.
    bool Shown(const QWidget* w) const {
        // isVisibleTo asks whether the widget would be visible whenever the window is, so a hidden
        // ancestor between them excludes it; a window or compound control on the way up excludes
        // it too.
        if (w->isWindow() || !w->isVisibleTo(&window_)) return false;
        for (const QWidget* up = w->parentWidget(); up && up != &window_; up = up->parentWidget())
            if (up->isWindow() || IsCompound(up)) return false;
        return true;
    }

    // Placed by the window itself rather than by Qt's own parts.
    bool Placed(const QWidget* w) const {
        // Qt's internal widgets (names starting "qt_"), viewports, size grips, rubber bands, focus
        // frames and scroll bars are left out, as is any direct child of a scroll area, which that
        // area positions itself.
        if (w->objectName().startsWith("qt_") || IsViewport(w)) return false;
        if (qobject_cast<const QSizeGrip*>(w) || qobject_cast<const QRubberBand*>(w) ||
            qobject_cast<const QFocusFrame*>(w) || qobject_cast<const QScrollBar*>(w))
            return false;
        const QWidget* parent = w->parentWidget();
        return parent && !qobject_cast<const QAbstractScrollArea*>(parent);
    }

    // At most one kind of check runs per widget, chosen in this order; QToolButton is tested
    // before QAbstractButton because it is also one, so tool buttons get the check that knows
    // their icon modes. Item views are checked after the chain, separately.
    void CheckText(const QWidget* w) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) CheckLabel(label);
        else if (const auto* tool = qobject_cast<const QToolButton*>(w)) CheckToolButton(tool);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) CheckButton(button);
        else if (const auto* combo = qobject_cast<const QComboBox*>(w)) CheckCombo(combo);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) CheckTabs(tabs);
        else if (const auto* box = qobject_cast<const QGroupBox*>(w)) CheckGroupBox(box);
        else if (const auto* menus = qobject_cast<const QMenuBar*>(w)) CheckMenuBar(menus);
        else if (const auto* bar = qobject_cast<const QToolBar*>(w)) CheckToolBar(bar);
        // A heading is checked with its view, by the view's model.
        const auto* view = qobject_cast<const QAbstractItemView*>(w);
        if (view && !qobject_cast<const QHeaderView*>(w)) CheckView(view);
    }

    void CheckLabel(const QLabel* label) {
        // A picture or movie has no text to cut.
        if (!label->pixmap().isNull() || label->movie()) return;
        const QString text = LabelText(label);
        if (text.isEmpty()) return;
        const QFontMetrics fm = label->fontMetrics();
        const int margin = label->margin();
        // The room is the contents rectangle minus the margin on every side.
        QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        int indent = label->indent();
        // A negative indent is taken here as half the width of "x" for a framed label; without a
        // frame it stays negative and takes no width.
        if (indent < 0 && label->frameWidth() > 0) indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        // The indent only narrows the room when the text is aligned to the left or right edge.
        if (indent > 0 && (label->alignment() & (Qt::AlignLeft | Qt::AlignRight))) room.setWidth(room.width() - indent);
        int flags = Qt::AlignLeft | Qt::AlignTop;
        if (label->wordWrap()) flags |= Qt::TextWordWrap;
        // A wrapping label is measured at its own width so its lines break as they are drawn (at
        // least 1 px, to keep the bound valid). A single-line label gets 2^20 px so nothing wraps
        // and the full width is measured; e.g. text needing 141 px in a room 123 px wide is a
        // fault.
        const int wide = label->wordWrap() ? std::max(room.width(), 1) : 1 << 20;
        const QRect need = fm.boundingRect(QRect(0, 0, wide, 1 << 20), flags, text);
        if (need.width() > room.width() || need.height() > room.height())
            Fault(label, "cuts its text: needs " + SizeText(need.width(), need.height()) + " px, has " +
                             SizeText(room.width(), room.height()));
    }

    // Compares the caption without its "&", plus any icon, against the contents rectangle the
    // style gives for this kind of button. That rectangle comes from an option filled as the
    // button would fill it, with the flat, auto-default and default features set, so any space the
    // style reserves for them is reflected.
    void CheckButton(const QAbstractButton* button) {
        const QString text = WithoutMnemonic(button->text());
        if (text.isEmpty()) return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        // Check boxes and option buttons have their own contents element, which the style places
        // beside the indicator.
        if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
        else if (const auto* push = qobject_cast<const QPushButton*>(button)) {
            if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
            if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        }
        const QRect room = button->style()->subElementRect(contents, &option, button);
        const QFontMetrics fm = button->fontMetrics();
        // An icon adds its width plus a fixed 4 px gap, e.g. a 16 px icon adds 20 px.
        const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const int width = fm.horizontalAdvance(text) + iconWidth;
        if (width > room.width() || fm.height() > room.height())
            Fault(button, "cuts its caption: needs " + SizeText(width, fm.height()) + " px, has " +
                              SizeText(room.width(), room.height()));
    }

    // An icon-only tool button shows no text and cannot cut any. The room is the button's width
    // less one default frame width on each side, and only width is compared. An icon adds to the
    // need only when it sits beside the text; other modes leave the width alone.
    void CheckToolButton(const QToolButton* button) {
        const QString text = WithoutMnemonic(button->text());
        if (text.isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const QFontMetrics fm = button->fontMetrics();
        int width = fm.horizontalAdvance(text);
        if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !button->icon().isNull())
            width += button->iconSize().width() + 4;
        const int room = button->width() - 2 * frame;
        if (width > room)
            Fault(button, "cuts its caption: needs " + std::to_string(width) + " px wide, has " + std::to_string(room));
    }

    // Measures the edit field the style sets aside for the current text, less 2 px, against the
    // widest text the combo could come to show. That means every entry with its icon and, while
    // nothing is chosen, the placeholder; only the single widest is reported.
    void CheckCombo(const QComboBox* combo) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.iconSize = combo->iconSize();
        option.subControls = QStyle::SC_All;
        const QRect edit = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const int room = edit.width() - 2;
        const QFontMetrics fm = combo->fontMetrics();
        // Any entry may come to be shown, and the prompt before a choice.
        QString widest;
        int widestWidth = 0;
        auto consider = [&](const QString& text, bool icon) {
            const int width = fm.horizontalAdvance(text) + (icon ? combo->iconSize().width() + 4 : 0);
            // Only a strictly wider text replaces the widest so far, so among equal widths the
            // first one seen is named, with the placeholder considered before the entries.
            if (width > widestWidth) {
                widest = text;
                widestWidth = width;
            }
        };
        if (combo->currentIndex() < 0) consider(combo->placeholderText(), false);
        for (int i = 0; i < combo->count(); ++i) consider(combo->itemText(i), !combo->itemIcon(i).isNull());
        if (widestWidth > room)
            Fault(combo, "cuts the entry " + Quoted(widest) + ": needs " + std::to_string(widestWidth) +
                             " px wide, has " + std::to_string(room));
        // Height is checked apart from width, so one combo box can give two faults.
        if (fm.height() > edit.height())
            Fault(combo, "cuts its text: needs " + std::to_string(fm.height()) + " px high, has " +
                             std::to_string(edit.height()));
    }

    // The need of each visible tab is its text width plus the style's horizontal tab spacing, plus
    // any icon with a 4 px gap, compared with the tab's own rectangle.
    void CheckTabs(const QTabBar* tabs) {
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        const QFontMetrics fm = tabs->fontMetrics();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i)) continue;
            const QRect place = tabs->tabRect(i);
            const QString text = WithoutMnemonic(tabs->tabText(i));
            // A tab not wholly inside the bar's rectangle is reported once as outside, and its
            // width is not checked.
            if (!tabs->rect().contains(place)) {
                Fault(tabs, "has its tab " + Quoted(text) + " outside the strip");
                continue;
            }
            const int width = fm.horizontalAdvance(text) + space +
                              (tabs->tabIcon(i).isNull() ? 0 : tabs->iconSize().width() + 4);
            if (width > place.width())
                Fault(tabs, "cuts its tab " + Quoted(text) + ": needs " + std::to_string(width) + " px wide, has " +
                                std::to_string(place.width()));
        }
    }

    void CheckGroupBox(const QGroupBox* box) {
        const QString title = WithoutMnemonic(box->title());
        if (title.isEmpty()) return;
        // The title sits indented by a few pixels on either side.
        const int width = box->fontMetrics().horizontalAdvance(title) + 16;
        // 16 px in all for the title's indents, e.g. a title 100 px wide needs a box at least 116
        // px wide.
        if (width > box->width())
            Fault(box, "cuts its title: needs " + std::to_string(width) + " px wide, has " + std::to_string(box->width()));
    }

    // A visible menu title whose geometry is empty, or not wholly inside the bar, counts as having
    // no room; separators carry no title and are skipped.
    void CheckMenuBar(const QMenuBar* menus) {
        for (QAction* action : menus->actions()) {
            if (!action->isVisible() || action->isSeparator()) continue;
            const QRect place = menus->actionGeometry(action);
            if (place.isEmpty() || !menus->rect().contains(place))
                Fault(menus, "has no room for the menu " + Quoted(WithoutMnemonic(action->text())));
        }
    }

    // A visible, non-separator action whose button exists but is hidden counts as pushed out of
    // the toolbar; actions without a widget are skipped.
    void CheckToolBar(const QToolBar* bar) {
        for (QAction* action : bar->actions()) {
            if (!action->isVisible() || action->isSeparator()) continue;
            const QWidget* button = bar->widgetForAction(action);
            if (button && !button->isVisible())
                Fault(bar, "has no room for the button " + Quoted(WithoutMnemonic(action->text())));
        }
    }

    // Checks the headers of tree and table views first, then each cell of the top level under the
    // root index that lies at least partly in the viewport. The item delegate's size hint, from an
    // option filled with the view's font, metrics and icon size, must fit the cell's visual
    // rectangle. Children of tree items are not visited.
    void CheckView(const QAbstractItemView* view) {
        const QAbstractItemModel* model = view->model();
        if (!model) return;
        const auto* tree = qobject_cast<const QTreeView*>(view);
        const auto* table = qobject_cast<const QTableView*>(view);
        if (tree) CheckHeader(view, tree->header());
        if (table) {
            CheckHeader(view, table->horizontalHeader());
            CheckHeader(view, table->verticalHeader());
        }
        const QRect viewport = view->viewport()->rect();
        const int rows = std::min(model->rowCount(view->rootIndex()), kMaxRowsChecked);
        const int columns = model->columnCount(view->rootIndex());
        std::set<int> reported;
        for (int r = 0; r < rows; ++r) {
            if (table && table->isRowHidden(r)) continue;
            for (int c = 0; c < columns; ++c) {
                if (reported.count(c) || (tree && tree->isColumnHidden(c)) || (table && table->isColumnHidden(c)))
                    continue;
                const QModelIndex index = model->index(r, c, view->rootIndex());
                const QRect place = view->visualRect(index);
                // Cells scrolled out of the viewport, or with no area, are skipped, as are cells
                // with no display text.
                if (place.isEmpty() || !place.intersects(viewport)) continue;
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty()) continue;
                QStyleOptionViewItem option;
                option.initFrom(view->viewport());
                option.widget = view;
                option.font = view->font();
                option.fontMetrics = view->fontMetrics();
                option.rect = place;
                // Without a valid icon size, the style's small icon size is used for both sides of
                // the decoration.
                option.decorationSize = view->iconSize().isValid()
                                            ? view->iconSize()
                                            : QSize(view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view),
                                                    view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view));
                // The delegate for this index may be one set for its row or column, and its size
                // hint is what the cell needs.
                const QSize need = view->itemDelegateForIndex(index)->sizeHint(option, index);
                if (need.width() > place.width() || need.height() > place.height()) {
                    // Marking the column stops further checks in it, so a column too narrow for
                    // rows 3, 7 and 9 gives a single fault for row 3.
                    reported.insert(c);
                    Fault(view, "cuts row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + " " +
                                    Quoted(text) + ": needs " + SizeText(need.width(), need.height()) + " px, has " +
                                    SizeText(place.width(), place.height()));
                }
            }
        }
    }

    // Each shown, non-empty section of the header that lies at least partly in view is measured
    // with the style's size for a header section holding its text. The model's FontRole font is
    // used when it gives one; a horizontal section must fit its own width, and a vertical one the
    // header's whole width.
    void CheckHeader(const QAbstractItemView* view, const QHeaderView* header) {
        if (!header || !header->isVisibleTo(&window_) || !view->model()) return;
        const QAbstractItemModel* model = view->model();
        for (int logical = 0; logical < header->count(); ++logical) {
            const int size = header->sectionSize(logical);
            if (header->isSectionHidden(logical) || size == 0) continue;
            // The position is in viewport coordinates, so a section starting at -30 with size 20
            // ends at -10 and lies left of the view.
            const int start = header->sectionViewportPosition(logical);
            if (start + size <= 0 || start >= header->length()) continue;  // scrolled out
            const QString text = model->headerData(logical, header->orientation()).toString();
            if (text.isEmpty()) continue;
            QStyleOptionHeader option;
            option.initFrom(header);
            option.text = text;
            option.section = logical;
            option.orientation = header->orientation();
            const QVariant font = model->headerData(logical, header->orientation(), Qt::FontRole);
            if (font.isValid()) option.fontMetrics = QFontMetrics(font.value<QFont>());
            // Only the sorted section gets room for the arrow, and SortDown stands in for either
            // direction here.
            const bool arrow = header->isSortIndicatorShown() && header->sortIndicatorSection() == logical;
            if (arrow) option.sortIndicator = QStyleOptionHeader::SortDown;
            QSize need = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
            // For a horizontal header the arrow is counted as a square as tall as the section,
            // plus the header margin; e.g. a 20 px high section with a 4 px margin gains 24 px.
            if (arrow && header->orientation() == Qt::Horizontal)
                need.rwidth() += need.height() + header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
            const int room = header->orientation() == Qt::Horizontal ? size : header->width();
            if (need.width() > room)
                Fault(view, "cuts its heading " + Quoted(text) + ": needs " + std::to_string(need.width()) +
                                " px wide, has " + std::to_string(room));
        }
    }

    // A widget's geometry is in its parent's coordinates, so it must lie within the parent's own
    // rectangle; e.g. a 100 px wide button at x=50 in a 120 px wide parent ends at 150 and is a
    // fault.
    void CheckInsideParent(const QWidget* w) {
        const QWidget* parent = w->parentWidget();
        if (!parent || IsViewport(parent)) return;  // scrolled content may be larger
        const QRect place = w->geometry();
        if (!parent->rect().contains(place))
            Fault(w, "lies outside its parent " + Describe(parent) + ": at " + std::to_string(place.x()) + "," +
                         std::to_string(place.y()) + " " + SizeText(place.width(), place.height()) + " in " +
                         SizeText(parent->width(), parent->height()));
    }

    // Each pair of eligible direct children is compared once, so a pair gives at most one fault,
    // named after the child that comes first in the parent's children() list; only children that
    // are both Shown and Placed take part.
    void CheckOverlaps(const QWidget* parent) {
        std::vector<const QWidget*> children;
        for (const QObject* child : parent->children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            if (w && Shown(w) && Placed(w)) children.push_back(w);
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            for (std::size_t j = i + 1; j < children.size(); ++j)
                if (children[i]->geometry().intersects(children[j]->geometry()) && !Intended(children[i], children[j]))
                    Fault(children[i], "overlaps " + Describe(children[j]));
    }

    // A pair is intended when one widget's object name or shown text equals one side of a rule and
    // the other widget's equals the other side, in either order. Empty strings are erased so that
    // a widget without a name or text never matches on them.
    bool Intended(const QWidget* a, const QWidget* b) const {
        auto names = [](const QWidget* w) {
            std::set<std::string> known{w->objectName().toStdString(), ShownText(w).toStdString()};
            known.erase("");
            return known;
        };
        const auto na = names(a), nb = names(b);
        for (const IntendedOverlap& o : rules_.overlaps)
            if ((na.count(o.first) && nb.count(o.second)) || (na.count(o.second) && nb.count(o.first))) return true;
        return false;
    }

    const QWidget& window_;
    const LayoutRules& rules_;
    std::vector<std::string> faults_;
};

}  // namespace

// A fresh Checker per call keeps the faults of one window apart from another's.
std::vector<std::string> LayoutFaults(const QWidget& window, const LayoutRules& rules) {
    return Checker(window, rules).Run();
}

}  // namespace platform::testing
