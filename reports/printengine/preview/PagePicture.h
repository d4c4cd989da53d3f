#pragma once
// The preview's page picture: it keeps the drawing of the page shown and
// paints it; it is larger than the window at high zooms and moves beneath
// the window's strip and scroll bars, which clip it. A shadow below and
// right of it, on the grey backdrop behind it, shows the page's edge.
#include <QPixmap>
#include <QWidget>

class PagePicture : public QWidget {
    Q_OBJECT
public:
    // The backdrop is the parent's.
    explicit PagePicture(QWidget* parent);

    const QPixmap& pixmap() const { return picture_; }
    void setPixmap(const QPixmap& picture);

    static constexpr int kShadow = 4;  // pixels

protected:
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FollowWithShadow();

    QPixmap picture_;
    // Strips along the right and bottom edges, beside the page.
    QWidget* rightShadow_;
    QWidget* bottomShadow_;
};
