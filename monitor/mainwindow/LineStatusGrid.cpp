/*
 * A read-only four-column table with one row per line, no selection and no focus. Its cells hold
 * Qt text but are read and written as Windows-1252 strings through the platform conversions.
 * Column widths are taken again from GridColumns at every resize, so a grid first laid out while
 * hidden still gets them.
 */
#include "monitor/mainwindow/LineStatusGrid.h"

#include "monitor/mainwindow/ViewLayout.h"
#include "platform/AnsiText.h"
#include "platform/InterfaceFont.h"

#include <QHeaderView>

namespace mainwindow {

LineStatusGrid::LineStatusGrid(QWidget* parent) : QTableWidget(0, 4, parent) {
    setObjectName("grid1");
    setHorizontalHeaderLabels({"Line", "Caller", "Number", "Time"});
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFont(platform::DesignFont("Arial Unicode MS", 12));
}

void LineStatusGrid::SetLines(int lineCount) {
    // Emptying the grid first drops every old cell, so caller, number and time texts never survive
    // into the new rows. A negative count gives no rows.
    setRowCount(0);
    setRowCount(std::max(lineCount, 0));
    for (int row = 0; row < rowCount(); ++row) {
        SetCell(row, 0, std::to_string(row + 1));
        SetCell(row, 1, "Idle");
    }
}

void LineStatusGrid::SetFontSize(int pointSize) {
    // A zero or negative size leaves the font as it is.
    if (pointSize <= 0) return;
    QFont grid = font();
    grid.setPointSize(pointSize);
    setFont(grid);
    // Row height follows the new font: its height plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(grid).height() + 8);
}

void LineStatusGrid::GridSize() {
    const auto widths = GridColumns(ToTwips(viewport()->width()));
    // Only columns 0 to 2 are set, in twips converted back to pixels; the last section stretches
    // to fill the rest.
    for (int c = 0; c < 3; ++c) setColumnWidth(c, ToPixels(widths[static_cast<std::size_t>(c)]));
}

void LineStatusGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    GridSize();
}

std::string LineStatusGrid::Cell(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    // A cell never written reads as an empty string.
    return cell ? platform::ToAnsi(cell->text()) : std::string();
}

void LineStatusGrid::SetCell(int row, int column, const std::string& text) {
    // A row or column outside the grid is ignored, not added.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setText(platform::FromAnsi(text));
}

}  // namespace mainwindow
