/*
 * Provides a tab bar that wraps its captions onto as many rows as the width needs, drawn with the
 * style's own tab primitives. texts_ holds the captions, current_ the selected index (-1 until a
 * tab is added) and rects_ one rectangle per tab. Arrange rebuilds rects_ after every caption,
 * selection, size, font or style change, and painting, hit-testing and tabRect read only rects_.
 * Its height comes from heightForWidth, and selection changes are reported through currentChanged.
 */
#include "reports/generator/report/MultiRowTabStrip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>

#include <algorithm>

MultiRowTabStrip::MultiRowTabStrip(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int MultiRowTabStrip::addTab(const QString& text) {
    texts_.append(text);
    // The first tab becomes current without emitting currentChanged.
    if (current_ < 0) current_ = 0;
    Arrange();
    return texts_.size() - 1;
}

void MultiRowTabStrip::setTabText(int index, const QString& text) {
    if (index < 0 || index >= texts_.size()) return;
    texts_[index] = text;
    Arrange();
}

void MultiRowTabStrip::setCurrentIndex(int index) {
    // Re-selecting the current tab or an out-of-range index emits nothing.
    if (index < 0 || index >= texts_.size() || index == current_) return;
    current_ = index;
    Arrange();
    emit currentChanged(index);
}

QSize MultiRowTabStrip::TabSize(const QString& text) const {
    // As the style's own tab bar sizes a tab: the caption, the style's
    // spacing around it, then the style's tab shape.
    QStyleOptionTab option;
    option.initFrom(this);
    option.text = text;
    option.shape = QTabBar::RoundedNorth;
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QSize contents(fontMetrics().size(Qt::TextShowMnemonic, text).width() + hframe,
                         fontMetrics().height() + vframe);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

int MultiRowTabStrip::TabWidth(int index) const { return TabSize(texts_[index]).width(); }

int MultiRowTabStrip::RowHeight() const { return TabSize("X").height(); }

std::vector<std::vector<int>> MultiRowTabStrip::Rows(int width) const {
    std::vector<std::vector<int>> rows;
    int used = 0;
    for (int i = 0; i < texts_.size(); ++i) {
        const int w = TabWidth(i);
        // Greedy fill: a tab starts a new row when it would overflow the width. The non-empty
        // check keeps a tab wider than the strip alone on its own row instead of looping. With
        // widths 60, 50, 40 and width 100 the rows are [0] and [1, 2], since 60+50 > 100 but 50+40
        // = 90.
        if (rows.empty() || (used + w > width && !rows.back().empty())) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += w;
    }
    return rows;
}

int MultiRowTabStrip::heightForWidth(int width) const {
    // At least one row even with no tabs, plus the 2-pixel base line that paintEvent draws at the
    // bottom.
    return static_cast<int>(std::max<std::size_t>(1, Rows(width).size())) * RowHeight() + 2;
}

QSize MultiRowTabStrip::sizeHint() const {
    int total = 0;
    for (int i = 0; i < texts_.size(); ++i) total += TabWidth(i);
    // Every tab on one row.
    return {total, RowHeight() + 2};
}

QSize MultiRowTabStrip::minimumSizeHint() const {
    int widest = 0;
    for (int i = 0; i < texts_.size(); ++i) widest = std::max(widest, TabWidth(i));
    // The height needed when wrapped at the widest tab's width.
    return {widest, heightForWidth(widest)};
}

void MultiRowTabStrip::Arrange() {
    rects_.assign(texts_.size(), QRect());
    std::vector<std::vector<int>> rows = Rows(width());
    // The selected tab's row stands next to the page.
    const auto selected = std::find_if(rows.begin(), rows.end(), [&](const std::vector<int>& row) {
        return std::find(row.begin(), row.end(), current_) != row.end();
    });
    // Moves the selected row to the end and keeps the others in order: rows A, B, C with the
    // selection in B become A, C, B.
    if (selected != rows.end()) std::rotate(selected, selected + 1, rows.end());
    const int rowHeight = RowHeight();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<int>& row = rows[r];
        int natural = 0;
        for (int i : row) natural += TabWidth(i);
        // Every row fills the width; the spare pixels go to its tabs in turn.
        const int spare = std::max(0, width() - natural);
        int x = 0;
        for (std::size_t k = 0; k < row.size(); ++k) {
            const int extra = spare / static_cast<int>(row.size()) +
                              (static_cast<int>(k) < spare % static_cast<int>(row.size()) ? 1 : 0);
            const int w = TabWidth(row[k]) + extra;
            rects_[row[k]] = QRect(x, static_cast<int>(r) * rowHeight, w, rowHeight);
            x += w;
        }
    }
    update();
}

QRect MultiRowTabStrip::tabRect(int index) const {
    // An index out of range gives an empty QRect.
    return index >= 0 && index < static_cast<int>(rects_.size()) ? rects_[index] : QRect();
}

int MultiRowTabStrip::tabAt(const QPoint& point) const {
    for (int i = 0; i < static_cast<int>(rects_.size()); ++i)
        if (rects_[i].contains(point)) return i;
    // Returns -1 when the point lies on no tab.
    return -1;
}

void MultiRowTabStrip::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Arrange();
}

void MultiRowTabStrip::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Another font or style sizes the tabs anew.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) Arrange();
}

void MultiRowTabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionTabBarBase base;
    base.initFrom(this);
    base.shape = QTabBar::RoundedNorth;
    base.rect = QRect(0, height() - 2, width(), 2);
    style()->drawPrimitive(QStyle::PE_FrameTabBarBase, &base, &painter, this);
    // The selected tab last, so it overlaps its neighbours as a tab does.
    std::vector<int> order;
    for (int i = 0; i < texts_.size(); ++i)
        if (i != current_) order.push_back(i);
    if (current_ >= 0) order.push_back(current_);
    for (int i : order) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.rect = rects_[i];
        option.text = texts_[i];
        // Every tab is drawn as a middle tab, whatever its place in its row.
        option.position = QStyleOptionTab::Middle;
        // initFrom copies the widget's focus into each option, so only the selected tab shows
        // focus.
        option.state &= ~QStyle::State_HasFocus;
        if (i == current_) {
            option.state |= QStyle::State_Selected;
            if (hasFocus()) option.state |= QStyle::State_HasFocus;
        }
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    }
}

void MultiRowTabStrip::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int index = tabAt(e->position().toPoint());
    // A click on the current tab changes nothing, as setCurrentIndex ignores it.
    if (index >= 0) setCurrentIndex(index);
}

void MultiRowTabStrip::keyPressEvent(QKeyEvent* e) {
    // The arrows stop at the first and last tab, and other keys go to QWidget.
    if (e->key() == Qt::Key_Left && current_ > 0) setCurrentIndex(current_ - 1);
    else if (e->key() == Qt::Key_Right && current_ + 1 < texts_.size()) setCurrentIndex(current_ + 1);
    else QWidget::keyPressEvent(e);
}
