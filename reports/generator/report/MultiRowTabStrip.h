#pragma once
// The report window's tab strip: its eight captions in as many rows as the
// window's width needs, every row stretched to the full width, and the row
// of the selected tab next to the page below, so no caption is ever hidden
// behind scroll arrows or shortened.
#include <QStringList>
#include <QWidget>

#include <vector>

class MultiRowTabStrip : public QWidget {
    Q_OBJECT
public:
    explicit MultiRowTabStrip(QWidget* parent = nullptr);

    int addTab(const QString& text);
    int count() const { return texts_.size(); }
    QString tabText(int index) const { return texts_.value(index); }
    void setTabText(int index, const QString& text);
    int currentIndex() const { return current_; }
    // Selects a tab; currentChanged follows when it is another one.
    void setCurrentIndex(int index);
    // The tab under a point of the strip, or -1.
    int tabAt(const QPoint& point) const;
    QRect tabRect(int index) const;

    // The height the rows need at a width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QSize TabSize(const QString& text) const;
    int TabWidth(int index) const;
    int RowHeight() const;
    // Tabs per row, in caption order, for a width.
    std::vector<std::vector<int>> Rows(int width) const;
    void Arrange();

    QStringList texts_;
    int current_ = -1;
    std::vector<QRect> rects_;
};
