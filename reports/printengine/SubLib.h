#pragma once
// Small routines the report window, the calendar, the print engine and the
// preview share: file tests, duration parsing, the digit test and the
// program's window font.
#include "reports/printengine/FontSpec.h"

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace SubLib {

// The OS class found at start-up (4, 5, 6, 10 or 998); empty when it could
// not be read, and empty compares as 0.
inline std::optional<std::int32_t> OSClass;

// True when an ordinary file of that name exists (wildcards match any
// file); false for "", folders and hidden files.
bool FileExists(const std::string& path);
// "m:ss" or "h:mm:ss" in seconds; any other shape gives 0, and a part that
// is not a number counts as 0 while the others still count.
std::int32_t DurationToSeconds(const std::string& text);
// True when another holder keeps the file open (a missing file: false).
bool IsFileLocked(const std::string& path);
// True for a non-empty text of the digits 0-9 only.
bool IsAllDigits(const std::string& text);
// The program's window font for OSClass: below 5 "MS Sans Serif" 8, 5
// "Tahoma" 8, from 6 "Segoe UI" 9.
FontSpec FormFont();
// Gives the window and all its controls the window font.
void SetFormFont(QWidget* window);
// Gives every push button of the window a thin edge.
void FlattenButtons(QWidget* window);
// Hours, minutes and seconds, two digits each at least: 3725 gives
// "01:02:05".
std::string SecondsToHMS(std::int64_t seconds);

}  // namespace SubLib
