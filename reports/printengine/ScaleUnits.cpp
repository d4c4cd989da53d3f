/*
 * Converts a length in one of the ScaleMode units to twips and back, each direction going through
 * a single factor per unit and axis from TwipsPerUnit.
 */
#include "reports/printengine/ScaleUnits.h"

namespace ScaleUnits {

double TwipsPerUnit(std::int16_t scaleMode, Axis axis) {
    switch (scaleMode) {
        case kPoints: return 20.0;
        case kPixels: return kTwipsPerPixel;
        case kCharacters: return axis == Axis::Horizontal ? 120.0 : 240.0;
        case kInches: return 1440.0;
        case kMillimetres: return 1440.0 / 25.4;
        case kCentimetres: return 1440.0 / 2.54;
        // Codes 0 and 1 and any unknown code use a factor of 1, so FromTwips never divides by
        // zero.
        default: return 1.0;
    }
}

double ToTwips(double value, std::int16_t scaleMode, Axis axis) {
    return value * TwipsPerUnit(scaleMode, axis);
}

double FromTwips(double twips, std::int16_t scaleMode, Axis axis) {
    return twips / TwipsPerUnit(scaleMode, axis);
}

}  // namespace ScaleUnits
