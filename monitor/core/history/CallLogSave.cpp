/*
 * Saves the user's edit of the call log through RewriteCallLog. The new file is the kept leading
 * bytes, then the edited text, then any lines appended since the log was loaded, each part turned
 * into CR LF lines with blank lines dropped.
 */
#include "monitor/core/history/CallLogSave.h"

#include <algorithm>

namespace history {

std::string CallLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t start = 0; start < text.size();) {
        // CR and LF each end a line, so a CR LF pair leaves an empty line between them, which the
        // blank test then drops.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            out.append(line);
            out += "\r\n";
        }
        start = end + 1;
    }
    return out;
}

RewriteResult SaveCallLog(const std::string& path, const std::string& editedText, std::int64_t loadedSize,
                          std::int64_t keptSize) {
    return RewriteCallLog(
        path,
        [&](const std::string& bytes) -> std::optional<std::string> {
            const std::string_view all(bytes);
            const auto loaded = static_cast<std::size_t>(loadedSize < 0 ? 0 : loadedSize);
            // Negative sizes count as zero, and the kept part is capped at the file's current
            // size.
            const std::size_t kept = std::min(all.size(), static_cast<std::size_t>(keptSize < 0 ? 0 : keptSize));
            // Appends only ever add whole lines behind what was read.
            const bool appended = all.size() > loaded && (loaded == 0 || all[loaded - 1] == '\n');
            return CallLogText(all.substr(0, kept)) + CallLogText(editedText) +
                   (appended ? CallLogText(all.substr(loaded)) : "");
        },
        true);
}

}  // namespace history
