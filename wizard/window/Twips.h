#pragma once
// The window's layout is kept in twips, as it was drawn; 15 twips make one
// pixel on a 96 dpi screen.
#include <QWidget>

namespace wizard {

inline int Twips(int twips) { return (twips + 7) / 15; }

// Places a child at x,y twips; width and height in twips, or the child's
// own size hint where 0.
inline void PlaceAt(QWidget* child, int x, int y, int width = 0, int height = 0) {
    const QSize hint = child->sizeHint();
    child->setGeometry(Twips(x), Twips(y), width > 0 ? Twips(width) : hint.width(),
                       height > 0 ? Twips(height) : hint.height());
}

// Where the page leaves room beside a control, it grows to show its whole
// text rather than cut it.
inline void GrowToText(QWidget* child) {
    const int wanted = child->sizeHint().width();
    if (child->width() < wanted) child->resize(wanted, child->height());
}

}  // namespace wizard
