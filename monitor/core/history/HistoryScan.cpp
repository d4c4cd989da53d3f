#include "monitor/core/history/HistoryScan.h"

#include "monitor/core/history/LogLines.h"
#include "monitor/core/history/TimeStyle.h"
#include "platform/AppendFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {
namespace {

constexpr std::int64_t kShortestLog = 49;
constexpr std::size_t kChunk = 1 << 20;

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The offset of the first line of the period; size when there is none.
std::int64_t PeriodStart(int fd, std::int64_t size, const CalendarDate& firstDay) {
    ReverseLines lines(fd, size);
    std::int64_t start = size;
    int sinceLastInPeriod = 0;
    std::string_view line;
    std::int64_t offset = 0;
    while (sinceLastInPeriod < kLookBehind && lines.Next(line, offset)) {
        const auto date = LineDate(line);
        if (date && *date >= firstDay) {
            start = offset;
            sinceLastInPeriod = 0;
        } else {
            ++sinceLastInPeriod;
        }
    }
    return start;
}

void AddRow(std::string_view line, bool showAllCalls, std::vector<HistoryRow>& rows) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(' ') == std::string_view::npos) return;
    std::string type = Trimmed(Columns(line, 84, 3));
    if (type != "In" && !showAllCalls) return;
    HistoryRow& row = rows.emplace_back();
    row.line = Trimmed(Columns(line, 80, 3));
    row.name = Trimmed(Columns(line, 39, 34));
    row.number = Trimmed(Columns(line, 20, 18));
    row.dateTime = Trimmed(Columns(line, 1, 5)) + "   " + TimeStyle(Trimmed(Columns(line, 12, 7)));
    row.type = std::move(type);
    row.duration = Trimmed(Columns(line, 88, 7));
    if (Columns(line, 96, 3) == "Yes") row.answered = "Yes";
    row.ring = std::string(Columns(line, 100, 3));
}

// Reads the lines from start to the end a chunk at a time.
void ReadRows(int fd, std::int64_t start, std::int64_t size, bool showAllCalls, std::vector<HistoryRow>& rows) {
    std::string carry, chunk(kChunk, '\0');
    for (std::int64_t at = start; at < size;) {
        const ssize_t n = ::pread(fd, chunk.data(), std::min<std::int64_t>(kChunk, size - at), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += n;
        std::string_view text(chunk.data(), static_cast<std::size_t>(n));
        std::size_t from = 0;
        for (std::size_t lf; (lf = text.find('\n', from)) != std::string_view::npos; from = lf + 1) {
            if (carry.empty()) {
                AddRow(text.substr(from, lf - from), showAllCalls, rows);
            } else {
                carry.append(text.substr(from, lf - from));
                AddRow(carry, showAllCalls, rows);
                carry.clear();
            }
        }
        carry.append(text.substr(from));
    }
    if (!carry.empty()) AddRow(carry, showAllCalls, rows);
}

}  // namespace

HistoryScan ScanHistory(const std::string& path, const CalendarDate& firstDay, bool showAllCalls) {
    HistoryScan scan;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return scan;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return scan;
    }
    scan.status = HistoryStatus::TooShort;
    std::int64_t size = st.st_size;
    if (size <= kShortestLog) {
        ::close(fd);
        return scan;
    }
    scan.status = HistoryStatus::Read;
    char last = 0;
    if (::pread(fd, &last, 1, size - 1) == 1 && last != '\n') platform::AppendWhole(path, "\r\n");
    const std::int64_t start = PeriodStart(fd, size, firstDay);
    ReadRows(fd, start, size, showAllCalls, scan.rows);
    ::close(fd);
    return scan;
}

}  // namespace history
