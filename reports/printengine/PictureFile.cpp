/*
 * Loads a picture with QImage and sizes it in HiMetric from its pixel count and the resolution the
 * file records.
 */
#include "reports/printengine/PictureFile.h"

#include "platform/AnsiText.h"
#include "reports/printengine/TextMetrics.h"

#include <QFile>

namespace {

constexpr double kHiMetricPerInch = 2540.0;

double HiMetric(int pixels, int dotsPerMetre) {
    // Dots per metre times 0.0254 is dots per inch, and zero or less falls back to
    // TextMetrics::kDpi; 96 pixels at 3780 dots/m (96.012 dpi) give about 2539.7.
    const double dpi = dotsPerMetre > 0 ? dotsPerMetre * 0.0254 : TextMetrics::kDpi;
    return pixels * kHiMetricPerInch / dpi;
}

}  // namespace

std::optional<PictureFile> PictureFile::Load(const std::string& path) {
    PictureFile picture;
    if (!picture.image.load(QFile::decodeName(path.c_str()))) return std::nullopt;
    picture.hiMetricWidth = HiMetric(picture.image.width(), picture.image.dotsPerMeterX());
    picture.hiMetricHeight = HiMetric(picture.image.height(), picture.image.dotsPerMeterY());
    return picture;
}
