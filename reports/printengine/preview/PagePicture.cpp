/*
 * Paints a held pixmap over white and keeps two dark strips beside it as its shadow. The strips
 * are siblings in the same parent, not children of the picture, so they can lie outside its
 * rectangle. Each move or resize of the picture re-places them through FollowWithShadow.
 */
#include "reports/printengine/preview/PagePicture.h"

#include <QPainter>

namespace {

void Fill(QWidget& widget, const QColor& colour) {
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget.setPalette(palette);
}

}  // namespace

PagePicture::PagePicture(QWidget* parent)
    : QWidget(parent), rightShadow_(new QWidget(parent)), bottomShadow_(new QWidget(parent)) {
    setObjectName("PageImg");
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A white page on a white backdrop has no edge to see at the smaller
    // zooms: the page lies on grey, as on a desk, with a shadow.
    Fill(*parent, QColor(128, 128, 128));
    for (QWidget* shadow : {rightShadow_, bottomShadow_}) {
        Fill(*shadow, QColor(64, 64, 64));
        shadow->setObjectName("PageShadow");
    }
    FollowWithShadow();
}

void PagePicture::setPixmap(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PagePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The white fill covers any part of the widget the pixmap does not reach.
    painter.fillRect(rect(), Qt::white);
    painter.drawPixmap(0, 0, picture_);
}

void PagePicture::moveEvent(QMoveEvent*) { FollowWithShadow(); }

void PagePicture::resizeEvent(QResizeEvent*) { FollowWithShadow(); }

void PagePicture::FollowWithShadow() {
    const QRect page = geometry();
    // Example: the picture at (10,20), size 100×50, with kShadow 4. The right strip is at x 110, y
    // 24, 4×50; the bottom strip is at x 14, y 70, 96×4. Both are offset by kShadow, so the shadow
    // falls down and to the right.
    rightShadow_->setGeometry(page.right() + 1, page.top() + kShadow, kShadow, page.height());
    bottomShadow_->setGeometry(page.left() + kShadow, page.bottom() + 1, page.width() - kShadow, kShadow);
    // The strips take the picture's visibility as it stands when it is moved or resized.
    for (QWidget* shadow : {rightShadow_, bottomShadow_}) shadow->setVisible(isVisibleTo(parentWidget()));
}
