#include "reports/printengine/TextMetrics.h"

#include "platform/AnsiText.h"
#include "reports/printengine/ScaleUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <memory>
#include <optional>

namespace TextMetrics {

namespace {

// The surface the fonts are resolved on: its logical resolution fixes the
// pixel size of a point size.
const QImage& Surface() {
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = static_cast<int>(kDpi / 0.0254 + 0.5);
        i.setDotsPerMeterX(dotsPerMetre);
        i.setDotsPerMeterY(dotsPerMetre);
        return i;
    }();
    return image;
}

// Reports measure thousands of texts in a few fonts: keep the last one.
const QFontMetrics& MetricsFor(const FontSpec& font) {
    static std::optional<FontSpec> cachedSpec;
    static std::unique_ptr<QFontMetrics> cached;
    if (!cached || !cachedSpec || !(*cachedSpec == font)) {
        cached = std::make_unique<QFontMetrics>(ToQFont(font), &Surface());
        cachedSpec = font;
    }
    return *cached;
}

}  // namespace

QFont ToQFont(const FontSpec& font) {
    QFont f(platform::FromAnsi(font.name));
    f.setPointSizeF(font.size > 0 ? font.size : 1.0);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

double WidthTwips(const FontSpec& font, const std::string& text) {
    if (text.empty()) return 0;
    return MetricsFor(font).horizontalAdvance(platform::FromAnsi(text)) *
           ScaleUnits::kTwipsPerPixel;
}

double HeightTwips(const FontSpec& font) {
    return MetricsFor(font).height() * ScaleUnits::kTwipsPerPixel;
}

}  // namespace TextMetrics
