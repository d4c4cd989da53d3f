/*
 * Measures text in twips with the font SetFont last gave, through TextMetrics; a new surface
 * starts with SubLib::FormFont() and keeps its page size as given.
 */
#include "reports/printengine/MeasureSurface.h"

#include "reports/printengine/SubLib.h"
#include "reports/printengine/TextMetrics.h"

MeasureSurface::MeasureSurface(double widthTwips, double heightTwips)
    : width_(widthTwips), height_(heightTwips), font_(SubLib::FormFont()) {}

double MeasureSurface::TextWidth(const std::string& text) const {
    return TextMetrics::WidthTwips(font_, text);
}

double MeasureSurface::TextHeight() const { return TextMetrics::HeightTwips(font_); }
