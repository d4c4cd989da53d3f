#include "reports/printengine/TextMetrics.h"

#include "platform/AnsiText.h"
#include "reports/printengine/ScaleUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <memory>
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

// A listing repeats its texts (line numbers, names, times, the same
// callers) in a handful of fonts, and shaping a text is the dearest part of
// recording it: widths once measured are kept, per font, up to a bound.
struct FontKey {
    FontSpec spec;
    bool operator==(const FontKey& other) const { return spec == other.spec; }
};
struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const {
        return std::hash<std::string>()(k.spec.name) ^ (std::hash<double>()(k.spec.size) << 1) ^
               (static_cast<std::size_t>(k.spec.Attributes()) << 7);
    }
};
constexpr std::size_t kKeptWidthsPerFont = 4096;

std::unordered_map<std::string, double>& WidthsOf(const FontSpec& font) {
    static std::unordered_map<FontKey, std::unordered_map<std::string, double>, FontKeyHash> widths;
    static const FontSpec* lastSpec = nullptr;
    static std::unordered_map<std::string, double>* last = nullptr;
    if (last == nullptr || !(*lastSpec == font)) {
        auto [entry, added] = widths.try_emplace(FontKey{font});
        lastSpec = &entry->first.spec;
        last = &entry->second;
    }
    if (last->size() >= kKeptWidthsPerFont) last->clear();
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

double WidthTwips(const FontSpec& font, const std::string& text) {
    if (text.empty()) return 0;
    std::unordered_map<std::string, double>& known = WidthsOf(font);
    if (const auto found = known.find(text); found != known.end()) return found->second;
    const double width =
        MetricsFor(font).horizontalAdvance(platform::FromAnsi(text)) * ScaleUnits::kTwipsPerPixel;
    known.emplace(text, width);
    return width;
}

double HeightTwips(const FontSpec& font) {
    return MetricsFor(font).height() * ScaleUnits::kTwipsPerPixel;
}

}  // namespace TextMetrics
