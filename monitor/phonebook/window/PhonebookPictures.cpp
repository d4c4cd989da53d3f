/*
 * Paints every picture at run time into a transparent square pixmap of kPictureSize pixels. Draw
 * sets up one antialiased painter with a thin ink pen, then hands it to a single painting function
 * that draws in that 20-unit space. Shared colours keep the four phone kinds, the envelope and the
 * globe looking alike. PhonePicture picks the painting function by kind and falls back to the
 * telephone.
 */
#include "monitor/phonebook/window/PhonebookPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace phonebookwindow {
namespace {

const QColor kInk(40, 40, 48);
const QColor kBody(70, 110, 170);
const QColor kPaper(250, 250, 245);
const QColor kScreen(170, 210, 160);

QPixmap Draw(const std::function<void(QPainter&)>& paint) {
    QPixmap picture(kPictureSize, kPictureSize);
    // A transparent fill lets the picture sit on whatever background its label has.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Each painting function starts from this pen and changes only the brush, except the cell
    // phone's keys.
    p.setPen(QPen(kInk, 1.2));
    paint(p);
    return picture;
}

void Telephone(QPainter& p) {
    // Handset across the top, body below with a round dial.
    QPainterPath handset;
    handset.moveTo(2, 8);
    handset.cubicTo(2, 2, 18, 2, 18, 8);
    handset.lineTo(15, 9);
    handset.lineTo(14, 6.5);
    handset.cubicTo(11, 5.5, 9, 5.5, 6, 6.5);
    handset.lineTo(5, 9);
    handset.closeSubpath();
    p.setBrush(kBody);
    p.drawPath(handset);
    QPainterPath body;
    body.moveTo(5, 10);
    body.lineTo(15, 10);
    body.lineTo(18, 18);
    body.lineTo(2, 18);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(10, 14), 2.6, 2.6);
}

void CellPhone(QPainter& p) {
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(5.5, 1.5, 9, 17), 2, 2);
    p.setBrush(kScreen);
    p.drawRect(QRectF(7.5, 3.5, 5, 5));
    // The keys are drawn with no outline so the small 1.2-unit squares stay distinct; nothing is
    // drawn after them.
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // A 3 by 3 key grid: columns 1.8 apart from x 7.5 and rows 2.3 apart from y 10.5, so the last
    // key ends at 7.5 + 3.6 + 1.2 = 12.3, inside the 7.5 to 12.5 screen width.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) p.drawRect(QRectF(7.5 + col * 1.8, 10.5 + row * 2.3, 1.2, 1.2));
}

void Fax(QPainter& p) {
    // A sheet coming out of the machine.
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 1.5, 9, 8));
    p.drawLine(QPointF(7, 4), QPointF(13, 4));
    p.drawLine(QPointF(7, 6), QPointF(13, 6));
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(1.5, 8.5, 17, 9), 1.5, 1.5);
    p.setBrush(kScreen);
    p.drawRect(QRectF(3.5, 10.5, 6, 3));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(14, 13), 1.6, 1.6);
}

void Pager(QPainter& p) {
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(1.5, 5.5, 17, 10), 2, 2);
    p.setBrush(kScreen);
    p.drawRect(QRectF(3.5, 7.5, 9, 4));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(14, 8, 3, 3), 1, 1);
    p.drawLine(QPointF(5, 13.5), QPointF(11, 13.5));
}

}  // namespace

QPixmap PhonePicture(phonebook::PhoneKind kind) {
    switch (kind) {
    case phonebook::PhoneKind::Cell: return Draw(CellPhone);
    case phonebook::PhoneKind::Fax: return Draw(Fax);
    case phonebook::PhoneKind::Pager: return Draw(Pager);
    // The telephone falls through to the return below, which also serves any value outside the
    // listed kinds.
    case phonebook::PhoneKind::Telephone: break;
    }
    return Draw(Telephone);
}

QPixmap MailPicture() {
    return Draw([](QPainter& p) {
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 4.5, 17, 11));
        // The flap is a V from the envelope's two top corners down to its middle at y 11.
        p.drawPolyline(QPolygonF({QPointF(1.5, 4.5), QPointF(10, 11), QPointF(18.5, 4.5)}));
    });
}

QPixmap WebPicture() {
    return Draw([](QPainter& p) {
        p.setBrush(QColor(190, 215, 240));
        p.drawEllipse(QPointF(10, 10), 8, 8);
        // No brush from here on, so the meridian ellipse and the three latitude lines draw only as
        // outlines over the filled globe.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10, 10), 3.5, 8);
        p.drawLine(QPointF(2, 10), QPointF(18, 10));
        // At y 6 and y 14 the circle of radius 8 spans about x 3.07 to 16.93, so lines ending at
        // 3.3 and 16.7 stay just inside it.
        p.drawLine(QPointF(3.3, 6), QPointF(16.7, 6));
        p.drawLine(QPointF(3.3, 14), QPointF(16.7, 14));
    });
}

}  // namespace phonebookwindow
