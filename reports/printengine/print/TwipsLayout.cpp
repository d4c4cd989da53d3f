/*
 * Converts twips to whole pixels, places widgets by twip rectangles, and widens labels whose
 * measured text no longer fits. Pixels come from dividing by the twips-per-pixel scale and
 * rounding to nearest.
 */
#include "reports/printengine/print/TwipsLayout.h"

#include "reports/printengine/ScaleUnits.h"

#include <QLabel>

#include <cmath>

namespace TwipsLayout {

// Halves round away from zero: 22.5 twips is 1.5 and gives 2 px.
int Px(double twips) { return static_cast<int>(std::lround(twips / ScaleUnits::kTwipsPerPixel)); }

void PlaceTwips(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void FitText(QLabel* label) {
    QRect r = label->geometry();
    const int taller = label->sizeHint().height() - r.height();
    // Extra height is split; the odd pixel goes below. For example, 5 gives 2 up and 3 down.
    if (taller > 0) r.adjust(0, -taller / 2, 0, taller - taller / 2);
    const int grow = label->sizeHint().width() - r.width();
    if (grow > 0) {
        if (label->alignment() & Qt::AlignRight)
            r.adjust(-grow, 0, 0, 0);
        else if (label->alignment() & Qt::AlignHCenter)
            r.adjust(-grow / 2, 0, grow - grow / 2, 0);
        else
            r.adjust(0, 0, grow, 0);
    }
    label->setGeometry(r);
}

}  // namespace TwipsLayout
