#pragma once
// The line-status grid: one row per line, the line number, who is on it,
// the number and the rings or elapsed time.
#include <QTableWidget>

#include <string>

namespace mainwindow {

class LineStatusGrid final : public QTableWidget {
    Q_OBJECT
public:
    explicit LineStatusGrid(QWidget* parent = nullptr);

    // One row per line, each holding its number and "Idle".
    void SetLines(int lineCount);
    void SetFontSize(int pointSize);
    // Columns 0, 1 and 2 share the grid's width; the last keeps its own.
    void GridSize();

    // Cells as Windows-1252 text; row is 0-based (line - 1).
    std::string Cell(int row, int column) const;
    void SetCell(int row, int column, const std::string& text);

protected:
    // A grid laid out while hidden had no width yet: its columns follow
    // every size it really takes.
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace mainwindow
