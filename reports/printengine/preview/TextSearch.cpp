/*
 * Searches the text-output records of a print file for a string, starting at a chosen record and
 * wrapping round to record 2. Each record is read and decoded, and its text is converted before
 * the case-aware compare. Record 1 is never searched.
 */
#include "reports/printengine/preview/TextSearch.h"

#include "platform/AnsiText.h"
#include "reports/printengine/PrintFileCommand.h"

#include <algorithm>

namespace TextSearch {

std::optional<Hit> FindNext(RecordFile& file, std::int64_t from, std::int64_t recordCount,
                            const std::string& text, bool matchCase) {
    if (text.empty() || recordCount < 2) return std::nullopt;
    const QString wanted = platform::FromAnsi(text);
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A start outside 2..recordCount is pulled to the nearer end.
    const std::int64_t start = std::clamp<std::int64_t>(from, 2, recordCount);
    // The page search goes on from where the last page was read: the file
    // is left where it was.
    struct Restore {
        RecordFile& file;
        std::int64_t position;
        ~Restore() { file.Seek(position); }
    } restore{file, file.position()};
    printfile::RecordBytes bytes{};
    for (std::int64_t step = 0; step < recordCount - 1; ++step) {
        // Covers records 2..recordCount once each. For recordCount 10 and start 8, n runs 8, 9,
        // 10, 2, 3, … 7.
        const std::int64_t n = 2 + (start - 2 + step) % (recordCount - 1);
        // A record that cannot be read is skipped, not treated as the end.
        if (!file.Read(n, bytes)) continue;
        const PrintFileCommand record = PrintFileCommand::Decode(bytes);
        if (record.Kind() != CommandKind::TextOut) continue;
        const int at = platform::FromAnsi(record.Text).indexOf(wanted, 0, sensitivity);
        // Offset and length count characters of the converted text, not bytes.
        if (at >= 0) return Hit{n, record.Page, at, static_cast<int>(wanted.size())};
    }
    return std::nullopt;
}

}  // namespace TextSearch
