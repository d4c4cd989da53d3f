/*
 * Writes and reads record 1 field by field at fixed offsets; the fields cover every byte, the
 * subtitle ending exactly at byte 421 of the 422-byte record.
 */
#include "reports/printengine/PrintFileHeader.h"

using namespace printfile;

namespace {
// Offsets of record 1.
constexpr std::size_t kOrientation = 0, kScaleMode = 2, kSpacing = 4, kAutoHeadings = 12,
                      kFontName = 14, kFontSize = 114, kFontAttr = 116, kAutoNewPage = 120,
                      kTitle = 122, kSubTitle = 222;
}  // namespace

std::string PrintFileHeader::Field(const std::string& text, std::size_t width) {
    std::string field = text.substr(0, width);
    // Example: Field("Sales", 8) gives "Sales" and three blanks, and a 10-character text is cut to
    // its first 8.
    field.resize(width, ' ');
    return field;
}

RecordBytes PrintFileHeader::Encode() const {
    RecordBytes r{};
    PutI16(r, kOrientation, Orientation);
    PutI16(r, kScaleMode, ScaleMode);
    PutF64(r, kSpacing, Spacing);
    PutI16(r, kAutoHeadings, AutoHeadings);
    // Text fields go in as raw bytes with no padding, so their strings are expected at their
    // widths, as the defaults and Field() make them.
    PutRaw(r, kFontName, AutoHeadingsFontName);
    PutI16(r, kFontSize, AutoHeadingsFontSize);
    PutI32(r, kFontAttr, AutoHeadingsFontAttr);
    PutI16(r, kAutoNewPage, AutoNewPage);
    PutRaw(r, kTitle, Title);
    PutRaw(r, kSubTitle, SubTitle);
    return r;
}

PrintFileHeader PrintFileHeader::Decode(const RecordBytes& r) {
    PrintFileHeader h;
    h.Orientation = GetI16(r, kOrientation);
    h.ScaleMode = GetI16(r, kScaleMode);
    h.Spacing = GetF64(r, kSpacing);
    h.AutoHeadings = GetI16(r, kAutoHeadings);
    h.AutoHeadingsFontName = GetRaw(r, kFontName, kFontNameWidth);
    h.AutoHeadingsFontSize = GetI16(r, kFontSize);
    h.AutoHeadingsFontAttr = GetI32(r, kFontAttr);
    h.AutoNewPage = GetI16(r, kAutoNewPage);
    // Each text is read at its full width with no trimming, so encoding a decoded header gives
    // back the same bytes.
    h.Title = GetRaw(r, kTitle, kTitleWidth);
    h.SubTitle = GetRaw(r, kSubTitle, kSubTitleWidth);
    return h;
}
