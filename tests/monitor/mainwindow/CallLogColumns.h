#pragma once
// A call-log line built from its columns, as the log's readers cut it.
#include <string>

namespace mainwindow::testing {

inline std::string Pad(const std::string& text, std::size_t width, bool right = false) {
    const std::string blanks(width > text.size() ? width - text.size() : 0, ' ');
    return right ? blanks + text : text + blanks;
}

// From the number column on (column 19), CR LF included.
inline std::string LogTail(const std::string& number, const std::string& name, const std::string& line,
                           const std::string& type, const std::string& duration, const std::string& answered,
                           const std::string& rings) {
    return Pad(number, 19, true) + " " + Pad(name, 40) + " " + Pad(line, 3) + " " + Pad(type, 3) + " " +
           Pad(duration, 7, true) + " " + Pad(answered, 3) + " " + Pad(rings, 3, true) + " \r\n";
}

}  // namespace mainwindow::testing
