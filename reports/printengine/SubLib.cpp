/*
 * Holds small shared helpers: converting duration text to seconds and back, testing whether a file
 * exists or is locked, testing for digits, and choosing the window font from OSClass and applying
 * it to a window and its controls. DurationToSeconds splits the text on colons and reads each part
 * through PartValue, and SecondsToHMS pads each field through TwoDigits. FormFont reads OSClass on
 * every call, so its result follows whatever start-up stored there.
 */
#include "reports/printengine/SubLib.h"

#include "common/LIB.h"
#include "platform/AnsiText.h"
#include "platform/InterfaceFont.h"
#include "reports/printengine/HalfEven.h"
#include "reports/printengine/SmartEdge.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace SubLib {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // Each separator yields one more part, so "" gives one empty part and "1:2:" gives three,
        // the last of them empty.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A part as a 32-bit number: blanks around it allowed, a fraction rounded;
// anything else counts as 0.
std::int32_t PartValue(const std::string& part) {
    const std::string text = LIB::RemoveChars(part, " ");
    if (text.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // A part with no digits, with trailing characters, or with an infinite or NaN value gives 0.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return 0;
    const double rounded = RoundHalfEven(value);
    // A rounded value outside the 32-bit range also gives 0 instead of wrapping.
    if (rounded > 2147483647.0 || rounded < -2147483648.0) return 0;
    return static_cast<std::int32_t>(rounded);
}

std::string TwoDigits(std::int64_t value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}

}  // namespace

bool FileExists(const std::string& path) { return !path.empty() && LIB::FileExists(path); }

std::int32_t DurationToSeconds(const std::string& text) {
    const std::vector<std::string> parts = Split(text, ':');
    std::int64_t total = 0;
    if (parts.size() == 2) {
        // Worked: "1:02:05" gives 3600 + 120 + 5 = 3725, and "2:30" gives 150. The 64-bit sums
        // keep a part near the 32-bit limit, multiplied by 3600, from overflowing before the range
        // check.
        total = std::int64_t{PartValue(parts[0])} * 60 + PartValue(parts[1]);
    } else if (parts.size() == 3) {
        total = std::int64_t{PartValue(parts[0])} * 3600 + std::int64_t{PartValue(parts[1])} * 60 +
                PartValue(parts[2]);
    }
    if (total > 2147483647 || total < -2147483647) return 0;
    return static_cast<std::int32_t>(total);
}

bool IsFileLocked(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Only EWOULDBLOCK counts as held, so a file with no flock holder, or a lock that fails for
    // any other reason, reads as not held. A lock taken here is released by the close.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool IsAllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

FontSpec FormFont() {
    const std::int32_t osClass = OSClass.value_or(0);
    // An empty OSClass counts as 0 and so gets the oldest font.
    if (osClass == 5) return {"Tahoma", 8};
    if (osClass >= 6) return {"Segoe UI", 9};
    return {"MS Sans Serif", 8};
}

void SetFormFont(QWidget* window) {
    if (window == nullptr) return;
    // The design font as this desktop draws it, so captions keep the room
    // they were given.
    const FontSpec design = FormFont();
    const QFont font = platform::DesignFont(design.name, design.size);
    window->setFont(font);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(control);
        // findChildren searches all descendants, so nested controls get the font as well.
        if (label != nullptr && !label->pixmap().isNull()) continue;  // pictures keep theirs
        control->setFont(font);
    }
}

void FlattenButtons(QWidget* window) {
    if (window == nullptr) return;
    // Each call replaces the button's whole style sheet.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        SmartEdge::SetSmartEdge(button, SmartEdge::kThin);
}

std::string SecondsToHMS(std::int32_t seconds) {
    const std::int64_t s = seconds;
    // The hours are not wrapped: 360000 seconds gives "100:00:00".
    return TwoDigits(s / 3600) + ":" + TwoDigits((s % 3600) / 60) + ":" + TwoDigits(s % 60);
}

}  // namespace SubLib
