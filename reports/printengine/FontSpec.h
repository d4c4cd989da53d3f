#pragma once
// A font as the report program names it: a face, a size in points and the
// three styles. Attributes travel as one number: 1 bold, 2 underline,
// 4 italic, added together.
#include <cstdint>
#include <string>

struct FontSpec {
    std::string name;  // Windows-1252 bytes
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static constexpr std::int32_t kBold = 1, kUnderline = 2, kItalic = 4;

    static FontSpec FromAttributes(const std::string& name, double size, std::int32_t attributes) {
        return {name, size, (attributes & kBold) != 0, (attributes & kItalic) != 0,
                (attributes & kUnderline) != 0};
    }
    std::int32_t Attributes() const {
        return (bold ? kBold : 0) + (italic ? kItalic : 0) + (underline ? kUnderline : 0);
    }
    bool operator==(const FontSpec&) const = default;
};
