#pragma once
// The preview's page picture: it keeps the drawing of the page shown and
// paints it; it is larger than the window at high zooms and moves beneath
// the window's strip and scroll bars, which clip it.
#include <QPixmap>
#include <QWidget>

class PagePicture : public QWidget {
    Q_OBJECT
public:
    explicit PagePicture(QWidget* parent = nullptr);

    const QPixmap& pixmap() const { return picture_; }
    void setPixmap(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap picture_;
};
