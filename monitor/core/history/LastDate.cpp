/*
 * Walks at most kLinesLookedAt lines back from the log's end and takes the first that parses as a
 * date and time. It gathers the lines sharing that minute until a parsed line of another minute
 * appears. With none found and no error, minute 1 of today's date stands in.
 */
#include "monitor/core/history/LastDate.h"

#include "monitor/core/calls/CallTimeText.h"
#include "monitor/core/history/LogLines.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {
namespace {

// How far back the search for a readable line goes before it settles for
// the start of today.
constexpr int kLinesLookedAt = 1000;

std::optional<CallMoment> LineMoment(std::string_view line) {
    // A slash in column 3 or in column 6 suffices; hour 14, minute 35 gives minute 875 of the day.
    if (Columns(line, 3, 1) != "/" && Columns(line, 6, 1) != "/") return std::nullopt;
    const auto date = LineDate(line);
    const auto time = calls::ParseCallTime(std::string(Columns(line, 12, 7)));
    if (!date || !time) return std::nullopt;
    return CallMoment{*date, time->hour * 60 + time->minute};
}

}  // namespace

LastDateResult LastDate(const std::string& path, const platform::LocalDateTime& today) {
    LastDateResult result;
    const int fd = platform::OpenRegularFile(path);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        result.error = errno;
        if (fd >= 0) ::close(fd);
        return result;
    }
    ReverseLines lines(fd, st.st_size);
    std::string_view line;
    std::int64_t offset = 0;
    // Blank and unreadable lines count toward the limit but neither join nor end a minute's run.
    for (int n = 0; n < kLinesLookedAt && lines.Next(line, offset); ++n) {
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        const auto moment = LineMoment(line);
        if (!moment) continue;
        if (result.moment && moment->Minutes() != result.moment->Minutes()) break;
        result.moment = moment;
        result.linesOfMoment.emplace_back(line);
    }
    // A read error matters only when no moment was found before it.
    if (lines.error() != 0 && !result.moment) result.error = lines.error();
    ::close(fd);
    if (result.error == 0 && !result.moment)
        result.moment = CallMoment{DateSerial(today.year, today.month, today.day), 1};
    return result;
}

}  // namespace history
