/*
 * Rewrites the name columns of every call-log line whose number column reads the given number,
 * through RewriteCallLog: the callback edits a copy of the whole log text and returns it, or
 * returns nullopt to leave the file as it was. The count of changed lines is made inside the
 * callback and kept only when the rewrite was written.
 */
#include "monitor/core/history/NameUpdate.h"

#include "monitor/core/calls/TextFit.h"
#include "monitor/core/history/LogLines.h"

namespace history {
namespace {

// The name field starts at offset kNameColumn - 1 = 38 of a line, so a line needs at least 38 + 40
// = 78 characters before its name is touched.
constexpr std::size_t kNumberColumn = 19, kNumberWidth = 19;
constexpr std::size_t kNameColumn = 39, kNameWidth = 40;

// The number column, with its leading and trailing blanks trimmed, must equal find exactly; an
// all-blank column matches nothing.
bool HoldsNumber(std::string_view line, const std::string& find) {
    const std::string_view column = Columns(line, kNumberColumn, kNumberWidth);
    const std::size_t first = column.find_first_not_of(' ');
    return first != std::string_view::npos && column.substr(first, column.find_last_not_of(' ') - first + 1) == find;
}

}  // namespace

NameUpdateResult NameUpdate(const std::string& path, const std::string& find, const std::string& newName,
                            const std::function<bool()>& exiting) {
    NameUpdateResult result;
    const std::string number = calls::TrimBlanks(find);
    // A blank number would match no line, so the log is not even opened and the result stays at
    // its defaults.
    if (number.empty()) return result;
    const std::string name = calls::FitLeft(calls::BlankControls(newName), kNameWidth);
    static_cast<RewriteResult&>(result) = RewriteCallLog(path, [&](const std::string& bytes) -> std::optional<std::string> {
        std::string text = bytes;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string_view line(text.data() + start, end - start);
            // A CR line end is left out of line, so it neither counts toward the length check nor
            // is compared, while start and end still index the unchanged text.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // A line whose name already reads the new name is passed over, so linesChanged counts
            // only real changes and a log that needs none is not rewritten.
            if (line.size() >= kNameColumn - 1 + kNameWidth && HoldsNumber(line, number) &&
                line.substr(kNameColumn - 1, kNameWidth) != name) {
                text.replace(start + kNameColumn - 1, kNameWidth, name);
                ++result.linesChanged;
            }
            start = end + 1;
        }
        // Returning nullopt leaves the file as it was, both when nothing changed and when the
        // program is closing.
        if (result.linesChanged == 0 || (exiting && exiting())) return std::nullopt;
        return text;
    });
    // Lines counted in the callback are reported only if the file holds them.
    if (!result.written) result.linesChanged = 0;
    return result;
}

}  // namespace history
