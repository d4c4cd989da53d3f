#pragma once
// A picture file as the replays load it: its pixels, and its own size in
// HiMetric units (hundredths of a millimetre), which the replays take as a
// number of twips for a picture record that gives no size.
#include <QImage>

#include <optional>
#include <string>

struct PictureFile {
    QImage image;
    double hiMetricWidth = 0;
    double hiMetricHeight = 0;

    // nullopt when the file cannot be loaded.
    static std::optional<PictureFile> Load(const std::string& path);
};
