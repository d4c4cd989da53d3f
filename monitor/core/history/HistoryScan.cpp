/*
 * Reads the call log's tail for the caller list. ScanHistory rejects a missing or too-short log
 * and ends an unterminated last line with CR LF. PeriodStart then walks back through ReverseLines
 * to the period's earliest line. ReadRows reads forward from there in 1 MiB chunks and hands each
 * line to RowReader, which cuts its fixed columns into a row view for the sink. GatheredRows is
 * the vector overload's sink and copies each view before the next row replaces it.
 */
#include "monitor/core/history/HistoryScan.h"

#include "monitor/core/history/LogLines.h"
#include "monitor/core/history/TimeStyle.h"
#include "platform/AppendFile.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {
namespace {

constexpr std::int64_t kShortestLog = 49;
constexpr std::size_t kChunk = 1 << 20;

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The offset of the first line of the period; size when there is none.
std::int64_t PeriodStart(int fd, std::int64_t size, const CalendarDate& firstDay) {
    // The walk ends after kLookBehind lines in a row fall before firstDay; start keeps the
    // earliest period line met, so a period line behind a few hundred older ones still moves it
    // back.
    ReverseLines lines(fd, size);
    std::int64_t start = size;
    int sinceLastInPeriod = 0;
    std::string_view line;
    std::int64_t offset = 0;
    // A day's calls stand together: each run of one date text is read as a
    // date once.
    std::string dateText;
    std::optional<CalendarDate> date;
    while (sinceLastInPeriod < kLookBehind && lines.Next(line, offset)) {
        if (Columns(line, 1, 10) != dateText) {
            dateText.assign(Columns(line, 1, 10));
            date = LineDate(line);
        }
        if (date && *date >= firstDay) {
            start = offset;
            sinceLastInPeriod = 0;
        } else {
            ++sinceLastInPeriod;
        }
    }
    return start;
}

// Turns the log's lines into rows for a sink; the row's texts point into
// the line, but for the date and time, which are joined here.
class RowReader {
public:
    RowReader(bool showAllCalls, HistorySink& sink) : showAllCalls_(showAllCalls), sink_(sink) {}

    void Line(std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(' ') == std::string_view::npos) return;
        const std::string_view type = Trimmed(Columns(line, 84, 3));
        if (type != "In" && !showAllCalls_) return;
        // dateTime_ is a member so the joined text outlives this call: five date columns, three
        // blanks, then columns 12-18 through TimeStyle.
        dateTime_.assign(Trimmed(Columns(line, 1, 5))).append("   ").append(TimeStyle(Trimmed(Columns(line, 12, 7))));
        // answered points at a literal, so anything but exactly "Yes" in columns 96-98 becomes
        // empty; ring stays untrimmed.
        sink_.Row({.line = Trimmed(Columns(line, 80, 3)),
                   .name = Trimmed(Columns(line, 39, 34)),
                   .number = Trimmed(Columns(line, 20, 18)),
                   .dateTime = dateTime_,
                   .type = type,
                   .duration = Trimmed(Columns(line, 88, 7)),
                   .answered = Columns(line, 96, 3) == "Yes" ? "Yes" : "",
                   .ring = Columns(line, 100, 3)});
    }

private:
    bool showAllCalls_;
    HistorySink& sink_;
    std::string dateTime_;
};

// Reads the lines from start to the end a chunk at a time; only a line
// that straddles two chunks is copied.
void ReadRows(int fd, std::int64_t start, std::int64_t size, RowReader& reader) {
    std::string carry, chunk(kChunk, '\0');
    for (std::int64_t at = start; at < size;) {
        // Reads stop at size, the length fstat gave, and an error or early end ends the scan with
        // the rows given so far.
        const ssize_t n = ::pread(fd, chunk.data(), std::min<std::int64_t>(kChunk, size - at), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += n;
        std::string_view text(chunk.data(), static_cast<std::size_t>(n));
        std::size_t from = 0;
        for (std::size_t lf; (lf = text.find('\n', from)) != std::string_view::npos; from = lf + 1) {
            // Lines inside the chunk go out as views into it, valid until the next pread.
            if (carry.empty()) {
                reader.Line(text.substr(from, lf - from));
            } else {
                carry.append(text.substr(from, lf - from));
                reader.Line(carry);
                carry.clear();
            }
        }
        // A line longer than a chunk collects whole chunks in carry until its LF arrives.
        carry.append(text.substr(from));
    }
    if (!carry.empty()) reader.Line(carry);
}

// Gathers the rows, each in texts of its own.
class GatheredRows final : public HistorySink {
public:
    explicit GatheredRows(std::vector<HistoryRow>& rows) : rows_(rows) {}
    void Row(const HistoryRowView& v) override { AssignRow(rows_.emplace_back(), v); }

private:
    std::vector<HistoryRow>& rows_;
};

}  // namespace

HistoryStatus ScanHistory(const std::string& path, const CalendarDate& firstDay, bool showAllCalls,
                          HistorySink& sink) {
    const int fd = platform::OpenRegularFile(path);
    if (fd < 0) return HistoryStatus::Missing;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return HistoryStatus::Missing;
    }
    const std::int64_t size = st.st_size;
    // A log of kShortestLog bytes or fewer reports TooShort unread.
    if (size <= kShortestLog) {
        ::close(fd);
        return HistoryStatus::TooShort;
    }
    char last = 0;
    // CR LF is appended only when the last byte reads back and is not LF; size predates it, so the
    // unterminated line is still read through ReadRows' final carry.
    if (::pread(fd, &last, 1, size - 1) == 1 && last != '\n') platform::AppendWhole(path, "\r\n");
    const std::int64_t start = PeriodStart(fd, size, firstDay);
    // With no period line start equals size: the sink hears 0 bytes and gets no rows.
    sink.Period(size - start);
    RowReader reader(showAllCalls, sink);
    ReadRows(fd, start, size, reader);
    ::close(fd);
    return HistoryStatus::Read;
}

HistoryScan ScanHistory(const std::string& path, const CalendarDate& firstDay, bool showAllCalls) {
    HistoryScan scan;
    GatheredRows rows(scan.rows);
    scan.status = ScanHistory(path, firstDay, showAllCalls, rows);
    return scan;
}

}  // namespace history
