#include "monitor/core/history/CallLogSave.h"

namespace history {

std::string CallLogText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            out.append(line);
            out += "\r\n";
        }
        start = end + 1;
    }
    return out;
}

RewriteResult SaveCallLog(const std::string& path, const std::string& editedText, std::int64_t loadedSize) {
    return RewriteCallLog(
        path,
        [&](const std::string& bytes) -> std::optional<std::string> {
            const auto loaded = static_cast<std::size_t>(loadedSize < 0 ? 0 : loadedSize);
            // Appends only ever add whole lines behind what was read.
            const bool appended = bytes.size() > loaded && (loaded == 0 || bytes[loaded - 1] == '\n');
            return CallLogText(editedText) + (appended ? CallLogText(bytes.substr(loaded)) : "");
        },
        true);
}

}  // namespace history
