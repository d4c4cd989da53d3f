#pragma once
// Record 1 of the print file: the document's settings. Each field mirrors
// the engine property of the same name. The text fields are kept as the
// raw bytes of the record, so a field nobody set stays zero bytes, as
// readers of older files expect.
#include "reports/printengine/RecordBytes.h"

#include <cstdint>
#include <string>

struct PrintFileHeader {
    static constexpr std::size_t kFontNameWidth = 100;
    static constexpr std::size_t kTitleWidth = 100;
    static constexpr std::size_t kSubTitleWidth = 200;

    std::int16_t Orientation = 0;
    std::int16_t ScaleMode = 0;
    double Spacing = 0;
    std::int16_t AutoHeadings = 0;
    std::string AutoHeadingsFontName = std::string(kFontNameWidth, '\0');
    std::int16_t AutoHeadingsFontSize = 0;
    std::int32_t AutoHeadingsFontAttr = 0;
    std::int16_t AutoNewPage = 0;
    std::string Title = std::string(kTitleWidth, '\0');
    std::string SubTitle = std::string(kSubTitleWidth, '\0');

    // A text field gets the text cut or blank-padded to its width.
    static std::string Field(const std::string& text, std::size_t width);

    printfile::RecordBytes Encode() const;
    static PrintFileHeader Decode(const printfile::RecordBytes& bytes);
};
