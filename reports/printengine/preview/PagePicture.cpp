#include "reports/printengine/preview/PagePicture.h"

#include <QPainter>

PagePicture::PagePicture(QWidget* parent) : QWidget(parent) {
    setObjectName("PageImg");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PagePicture::setPixmap(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PagePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.drawPixmap(0, 0, picture_);
}
