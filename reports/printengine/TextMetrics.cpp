#include "reports/printengine/TextMetrics.h"

#include "platform/AnsiText.h"
#include "reports/printengine/ScaleUnits.h"
#include "reports/printengine/TextWidthCache.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <optional>
#include <unordered_map>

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

struct FontSpecHash {
    std::size_t operator()(const FontSpec& f) const {
        return std::hash<std::string>()(f.name) ^ (std::hash<double>()(f.size) << 1) ^
               (static_cast<std::size_t>(f.Attributes()) << 7);
    }
};
constexpr std::size_t kWidthsPerGeneration = 4096;

// What is known of one font: resolving a font and shaping a text are the
// dearest parts of recording a report, so the font is resolved once and
// each text's width measured once.
struct MeasuredFont {
    explicit MeasuredFont(const FontSpec& font)
        : metrics(Metrics(font)),
          heightTwips(metrics.height() * ScaleUnits::kTwipsPerPixel),
          widths(kWidthsPerGeneration) {}
    QFontMetrics metrics;
    double heightTwips;
    TextWidthCache widths;
};

// A report uses a handful of fonts and stays in one for many texts (every
// page changes to the heading fonts and back), so the last font is found
// without a lookup.
MeasuredFont& Measured(const FontSpec& font) {
    static std::unordered_map<FontSpec, MeasuredFont, FontSpecHash> fonts;
    static const FontSpec* lastSpec = nullptr;
    static MeasuredFont* last = nullptr;
    if (last == nullptr || !(*lastSpec == font)) {
        auto entry = fonts.try_emplace(font, font).first;
        lastSpec = &entry->first;
        last = &entry->second;
    }
    return *last;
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

QFontMetrics Metrics(const FontSpec& font) { return QFontMetrics(ToQFont(font), &Surface()); }

double WidthTwips(const FontSpec& font, const std::string& text) {
    if (text.empty()) return 0;
    MeasuredFont& measured = Measured(font);
    if (const std::optional<double> width = measured.widths.Find(text)) return *width;
    const double width =
        measured.metrics.horizontalAdvance(platform::FromAnsi(text)) * ScaleUnits::kTwipsPerPixel;
    measured.widths.Add(text, width);
    return width;
}

double HeightTwips(const FontSpec& font) { return Measured(font).heightTwips; }

}  // namespace TextMetrics
