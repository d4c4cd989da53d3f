/*
 * Lays controls out from design positions in twips. Place records each control's rectangle in
 * pixels, and Fit starts at the top container, where FitChildren asks Wanted for each child's
 * size. Wanted recurses into FitChildren for a child that holds placed controls, so the innermost
 * containers are laid out first and their sizes feed the rows around them. FitChildren then groups
 * the children into rows, pushes them right and down as needed, sets their geometry and returns
 * the size the container needs.
 */
#include "reports/generator/options/DesignLayout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kGap = 6;          // between a caption and the control to its right
constexpr int kRowSlack = 10;    // controls whose tops differ by less share a row
constexpr int kLeastMargin = 6;  // a container's margin when its design has less

// Fifteen twips to a pixel, rounded: 345 twips gives 23.
int Px(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// Check boxes, option buttons and labels are designed wider than their
// captions; only the caption counts against the control to the right.
bool CaptionOnly(const QWidget* w) {
    return qobject_cast<const QCheckBox*>(w) != nullptr ||
           qobject_cast<const QRadioButton*>(w) != nullptr ||
           qobject_cast<const QLabel*>(w) != nullptr;
}

}  // namespace

void DesignLayout::Place(QWidget* control, double left, double top, double width, double height) {
    entries_.push_back({control, QRect(Px(left), Px(top), Px(width), Px(height)), QSize()});
}

void DesignLayout::MoveDesign(QWidget* control, double left) {
    if (Entry* e = Find(control)) e->design.moveLeft(Px(left));
}

void DesignLayout::SetDesignWidth(QWidget* control, double width) {
    if (Entry* e = Find(control)) e->design.setWidth(Px(width));
}

void DesignLayout::ShareSize(QWidget* a, QWidget* b) {
    Entry* first = Find(a);
    Entry* second = Find(b);
    if (first == nullptr || second == nullptr) return;
    first->twin = b;
    second->twin = a;
}

DesignLayout::Entry* DesignLayout::Find(QWidget* control) {
    for (Entry& e : entries_)
        if (e.control == control) return &e;
    return nullptr;
}

QSize DesignLayout::Wanted(Entry& entry) {
    QWidget* w = entry.control;
    QSize hint = w->sizeHint();
    bool container = false;
    // A control counts as a container when any placed control has it as its parent.
    for (const Entry& e : entries_) container = container || e.control->parentWidget() == w;
    if (container) {
        hint = FitChildren(w, entry.design.size());
        if (const auto* frame = qobject_cast<const QGroupBox*>(w))
            hint.setWidth(std::max(hint.width(),
                                   frame->fontMetrics().horizontalAdvance(frame->title()) + 4 * kGap));
    }
    // A text box keeps its design width, as long as it holds a few digits.
    if (const auto* box = qobject_cast<const QLineEdit*>(w); box != nullptr && entry.design.width() > 0)
        hint.setWidth(box->fontMetrics().horizontalAdvance("00000") + 2 * kGap);
    QSize size(std::max(entry.design.width(), hint.width()),
               std::max(entry.design.height(), hint.height()));
    // A container takes the largest size that any earlier fit gave it or its twin, and both
    // remember the result, so neither ever shrinks.
    if (container) {
        size = size.expandedTo(entry.fitted);
        if (Entry* twin = Find(entry.twin)) {
            size = size.expandedTo(twin->fitted);
            twin->fitted = size;
        }
        entry.fitted = size;
    }
    return size;
}

QSize DesignLayout::FitChildren(QWidget* container, QSize design) {
    struct Item {
        Entry* entry;
        QSize size;
        int caption;  // the width that counts against the right neighbour
        int x = 0;
    };
    std::vector<Item> items;
    int designRight = 0, designBottom = 0;
    for (Entry& e : entries_) {
        if (e.control->parentWidget() != container) continue;
        const QSize size = Wanted(e);
        // A hidden control keeps its design place and takes no part in rows, columns or the design
        // extent.
        if (e.control->isHidden()) {
            e.control->setGeometry(QRect(e.design.topLeft(), size));
            continue;
        }
        const QSize hint = e.control->sizeHint();
        // Where the design gives 0, the control's own size counts toward the design extent.
        designRight = std::max(designRight, e.design.left() + (e.design.width() > 0 ? e.design.width() : hint.width()));
        designBottom = std::max(designBottom, e.design.top() + (e.design.height() > 0 ? e.design.height() : hint.height()));
        const int caption = CaptionOnly(e.control) ? std::min(size.width(), hint.width()) : size.width();
        items.push_back({&e, size, caption});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.entry->design.top() != b.entry->design.top()
                   ? a.entry->design.top() < b.entry->design.top()
                   : a.entry->design.left() < b.entry->design.left();
    });
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    for (std::size_t begin = 0; begin < items.size();) {
        const int rowTop = items[begin].entry->design.top();
        std::size_t end = begin;
        while (end < items.size() && items[end].entry->design.top() < rowTop + kRowSlack) ++end;
        std::sort(items.begin() + begin, items.begin() + end, [](const Item& a, const Item& b) {
            return a.entry->design.left() < b.entry->design.left();
        });
        rows.emplace_back(begin, end);
        begin = end;
    }
    // Controls designed at one left edge stay in one column: a push in one
    // row moves the column in every row.
    std::map<int, int> column;
    // Three passes carry a push made in a later row back to earlier rows that share the column.
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& [begin, end] : rows) {
            int reach = 0;
            for (std::size_t i = begin; i < end; ++i) {
                Item& item = items[i];
                const int left = item.entry->design.left();
                // A label designed at 18 with a 40-pixel caption, beside a box designed at 50 in
                // the same row, puts the box at max(50, 18 + 40 + 6) = 64.
                item.x = std::max({left, i == begin ? 0 : reach + kGap, column[left]});
                column[left] = item.x;
                reach = item.x + item.caption;
            }
        }
    }
    int neededRight = 0, neededBottom = 0, shift = 0, rowBottom = 0;
    for (const auto& [begin, end] : rows) {
        // When the row above now reaches below this row's design top, this row and every row after
        // it move down by the difference; shift never decreases.
        if (begin > 0) shift = std::max(shift, rowBottom - items[begin].entry->design.top());
        rowBottom = 0;
        for (std::size_t i = begin; i < end; ++i) {
            Item& item = items[i];
            int width = item.size.width();
            // A caption-only control is trimmed to stop 2 pixels short of its right neighbour, but
            // never below its caption width.
            if (i + 1 < end && CaptionOnly(item.entry->control))
                width = std::max(std::min(width, items[i + 1].x - 2 - item.x), item.caption);
            const QRect place(item.x, item.entry->design.top() + shift, width, item.size.height());
            item.entry->control->setGeometry(place);
            neededRight = std::max(neededRight, place.right() + 1);
            neededBottom = std::max(neededBottom, place.bottom() + 1);
            rowBottom = std::max(rowBottom, place.bottom() + 1);
        }
    }
    // The design's own margins to the right and below, kept where it had any.
    const int rightMargin = std::max(kLeastMargin, design.width() - designRight);
    const int bottomMargin = std::max(kLeastMargin, design.height() - designBottom);
    return {neededRight + rightMargin, neededBottom + bottomMargin};
}

QSize DesignLayout::Fit(QWidget* top, double designWidth, double designHeight) {
    return FitChildren(top, QSize(Px(designWidth), Px(designHeight)));
}
