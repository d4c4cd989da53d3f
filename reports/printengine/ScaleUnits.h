#pragma once
// The document units (the engine's ScaleMode codes) and their conversion
// to and from twips, 1/1440 inch. The display is taken at the fixed
// resolution of the measuring surface, so pixels are 15 twips.
#include <cstdint>

namespace ScaleUnits {

inline constexpr std::int16_t kTwipsScale = 0;  // the page picture's own scale
inline constexpr std::int16_t kTwips = 1;
inline constexpr std::int16_t kPoints = 2;
inline constexpr std::int16_t kPixels = 3;
inline constexpr std::int16_t kCharacters = 4;
inline constexpr std::int16_t kInches = 5;
inline constexpr std::int16_t kMillimetres = 6;
inline constexpr std::int16_t kCentimetres = 7;

inline constexpr double kTwipsPerPixel = 15.0;

enum class Axis { Horizontal, Vertical };

// An unknown code (a damaged file) is taken as twips.
double TwipsPerUnit(std::int16_t scaleMode, Axis axis);
double ToTwips(double value, std::int16_t scaleMode, Axis axis);
double FromTwips(double twips, std::int16_t scaleMode, Axis axis);

}  // namespace ScaleUnits
