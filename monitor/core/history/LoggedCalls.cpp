#include "monitor/core/history/LoggedCalls.h"

#include "monitor/core/calls/CallTimeText.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/core/history/LogLines.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace history {
namespace {

// The unit counts a call's seconds with its clock and the PC with its own,
// each rounding to the second.
constexpr int kSecondsApart = 2;
// A call that began this close to midnight, with its seconds, may have
// rung on past it before it was answered or given up.
constexpr int kRingingSeconds = 120;
// The lines the other PCs of an office append in the moments it takes to
// log one call they all heard, with a busy office's bursts around it.
constexpr std::size_t kRecentLines = 2000;
constexpr std::int64_t kMinutesADay = 1440;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "mm:ss" or "h:mm:ss"; -1 for anything else.
int DurationSeconds(std::string_view text) {
    int total = 0, part = -1, parts = 0;
    for (char c : text) {
        if (c == ' ') continue;
        if (c == ':') {
            if (part < 0) return -1;
            total = total * 60 + part;
            part = -1;
            ++parts;
        } else if (IsDigit(c)) {
            part = (part < 0 ? 0 : part * 10) + (c - '0');
            if (part > 100000) return -1;
        } else {
            return -1;
        }
    }
    if (part < 0 || parts < 1 || parts > 2) return -1;
    return total * 60 + part;
}

std::string NumberKey(std::string_view column) {
    std::string digits;
    for (char c : column)
        if (IsDigit(c)) digits += c;
    return digits.empty() ? calls::TrimBlanks(std::string(column)) : digits;
}

// An incoming call nobody answered lasts, for the PC, from its last ring;
// the unit keeps no seconds for it.
bool SecondsCount(const LoggedCall& call) { return call.direction == "Out" || call.answered; }

bool SameSeconds(const LoggedCall& stored, const LoggedCall& logged, int secondsApart) {
    if (!SecondsCount(stored)) return true;
    if (stored.seconds < 0 || logged.seconds < 0) return stored.seconds == logged.seconds;
    return std::abs(stored.seconds - logged.seconds) <= secondsApart;
}

bool RanPastMidnight(const LoggedCall& stored) {
    return (stored.minute % kMinutesADay) * 60 + std::max(stored.seconds, 0) + kRingingSeconds >= 86400;
}

enum class Closeness { SameMinute, MinuteOff, DayAfter };

// The closest first, and within each closeness the nearest seconds first:
// a caller's calls of one minute, seconds apart, each take the line of
// their own seconds, not one another's.
struct Pass {
    Closeness closeness;
    int secondsApart;
};

std::vector<Pass> Passes() {
    std::vector<Pass> passes;
    for (Closeness closeness : {Closeness::SameMinute, Closeness::MinuteOff, Closeness::DayAfter})
        for (int secondsApart = 0; secondsApart <= kSecondsApart; ++secondsApart)
            passes.push_back({closeness, secondsApart});
    return passes;
}

bool Matches(const Pass& pass, const LoggedCall& stored, const LoggedCall& logged) {
    const Closeness closeness = pass.closeness;
    if (stored.answered != logged.answered || !SameSeconds(stored, logged, pass.secondsApart)) return false;
    const std::int64_t apart = logged.minute - stored.minute;
    switch (closeness) {
    case Closeness::SameMinute:
        return apart == 0;
    case Closeness::MinuteOff:
        return apart == 1 || apart == -1;
    case Closeness::DayAfter:
        return apart >= kMinutesADay - 1 && apart <= kMinutesADay + 1 && RanPastMidnight(stored);
    }
    return false;
}

// Whether the logged line can be what a PC wrote of the stored call from
// what a server that went away during it had told it: answered only if
// the call was, and no longer than the call (the server left before its
// end). Another call of the caller's, logged live and its record in
// another part of a download, is not taken for one.
bool CouldBeGuessOf(const LoggedCall& stored, const LoggedCall& logged) {
    if (logged.answered && !stored.answered) return false;
    if (!SecondsCount(stored) || stored.seconds < 0 || logged.seconds < 0) return true;
    return logged.seconds <= stored.seconds + kSecondsApart;
}

using CallerKey = std::tuple<std::string, int, std::string>;

}  // namespace

std::optional<LoggedCall> ReadLoggedCall(std::string_view line) {
    const auto date = LineDate(line);
    const auto time = calls::ParseCallTime(std::string(Columns(line, 12, 7)));
    const std::string lineText = calls::TrimBlanks(std::string(Columns(line, 80, 3)));
    if (!date || !time || lineText.empty()) return std::nullopt;
    for (char c : lineText)
        if (!IsDigit(c)) return std::nullopt;
    LoggedCall call;
    call.minute = static_cast<std::int64_t>(date->Serial()) * kMinutesADay + time->hour * 60 + time->minute;
    call.number = NumberKey(Columns(line, 19, 19));
    call.line = std::atoi(lineText.c_str());
    call.direction = calls::TrimBlanks(std::string(Columns(line, 84, 3)));
    call.answered = Columns(line, 96, 3) == "Yes";
    call.seconds = DurationSeconds(Columns(line, 88, 7));
    return call;
}

std::vector<StoredMatch> MatchStoredCalls(const std::vector<std::string>& records,
                                          const std::vector<std::string>& logLines, bool takeGuesses) {
    std::vector<StoredMatch> matched(records.size());
    // The log's calls by caller, line and direction, each with its index
    // until a record takes it.
    std::map<CallerKey, std::vector<std::pair<std::size_t, std::optional<LoggedCall>>>> logged;
    for (std::size_t at = 0; at < logLines.size(); ++at)
        if (auto call = ReadLoggedCall(logLines[at]))
            logged[{call->number, call->line, call->direction}].emplace_back(at, call);
    std::vector<std::optional<LoggedCall>> stored;
    stored.reserve(records.size());
    for (const std::string& text : records) stored.push_back(ReadLoggedCall(text));

    const auto pass = [&](const std::function<bool(const LoggedCall&, const LoggedCall&)>& matches, bool guess) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (matched[i].held || matched[i].guess || !stored[i]) continue;
            const auto found = logged.find({stored[i]->number, stored[i]->line, stored[i]->direction});
            if (found == logged.end()) continue;
            for (auto& [at, line] : found->second) {
                if (!line || !matches(*stored[i], *line)) continue;
                line.reset();
                if (guess)
                    matched[i].guess = at;
                else
                    matched[i].held = true;
                break;
            }
        }
    };
    for (const Pass& closest : Passes())
        pass([closest](const LoggedCall& s, const LoggedCall& l) { return Matches(closest, s, l); }, false);
    if (takeGuesses) {
        pass([](const LoggedCall& s, const LoggedCall& l) { return l.minute == s.minute && CouldBeGuessOf(s, l); },
             true);
        pass([](const LoggedCall& s, const LoggedCall& l) { return SameCallHeard(s, l) && CouldBeGuessOf(s, l); },
             true);
    }
    return matched;
}

std::vector<bool> LoggedAlready(const std::vector<std::string>& records, const std::vector<std::string>& logLines) {
    std::vector<bool> held;
    held.reserve(records.size());
    for (const StoredMatch& match : MatchStoredCalls(records, logLines, false)) held.push_back(match.held);
    return held;
}

bool SameCallHeard(const LoggedCall& a, const LoggedCall& b) {
    return a.number == b.number && a.line == b.line && a.direction == b.direction &&
           std::abs(a.minute - b.minute) <= 1;
}

bool RecentlyLogged(int fd, const std::string& line, std::int64_t since) {
    const auto call = ReadLoggedCall(line);
    struct stat st {};
    if (!call || ::fstat(fd, &st) != 0) return false;
    // A log rewritten since holds no offset of then.
    if (st.st_size < since) since = 0;
    ReverseLines lines(fd, st.st_size);
    std::string_view text;
    std::int64_t offset = 0;
    for (std::size_t read = 0; read < kRecentLines && lines.Next(text, offset) && offset >= since; ++read)
        if (const auto logged = ReadLoggedCall(text); logged && SameCallHeard(*call, *logged)) return true;
    return false;
}

RewriteResult ReplaceLoggedLine(const std::string& path, const std::string& old, const std::string& line,
                                std::int64_t from) {
    return RewriteCallLog(path, [&](const std::string& bytes) -> std::optional<std::string> {
        std::size_t start =
            from >= 0 && static_cast<std::uint64_t>(from) <= bytes.size() ? static_cast<std::size_t>(from) : 0;
        // The line that begins at start, or else the next one.
        if (start > 0 && bytes[start - 1] != '\n') {
            start = bytes.find('\n', start);
            if (start == std::string::npos) return std::nullopt;
            ++start;
        }
        while (start < bytes.size()) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            std::string_view text(bytes.data() + start, end - start);
            if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
            if (text == old) {
                std::string changed = bytes;
                changed.replace(start, text.size(), line);
                return changed;
            }
            start = end + 1;
        }
        return std::nullopt;
    });
}

bool SameLoggedLine(std::string_view a, std::string_view b) {
    const auto first = ReadLoggedCall(a), second = ReadLoggedCall(b);
    if (!first || !second) return a == b;
    return first->minute == second->minute && first->number == second->number && first->line == second->line &&
           first->direction == second->direction && first->answered == second->answered &&
           first->seconds == second->seconds;
}

LogLinesResult ReadLogLinesBetween(const std::string& path, CalendarDate from, CalendarDate to,
                                   const std::optional<EraseMoment>& since) {
    LogLinesResult result;
    const int fd = platform::OpenRegularFile(path);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) result.error = errno;
    if (result.error != 0) {
        ::close(fd);
        return result;
    }
    ReverseLines lines(fd, st.st_size);
    std::string_view line;
    std::int64_t offset = 0;
    bool bounded = since && !since->lastLine.empty();
    result.sinceErase = since && since->lastLine.empty() && since->size == 0;
    while (lines.Next(line, offset)) {
        // The first line that began before the moment is the moment's own.
        if (bounded && offset < since->size) {
            if (SameLoggedLine(line, since->lastLine)) {
                result.sinceErase = true;
                ::close(fd);
                return result;
            }
            bounded = false;
        }
        const auto date = LineDate(line);
        if (date && *date >= from && *date <= to) result.lines.emplace_back(line);
    }
    // A log that no longer holds since's line: every line counts.
    result.error = lines.error();
    ::close(fd);
    return result;
}

// The state file: the log's path and the line, each ended by CR LF.
EraseMoment LogEnd(const std::string& logPath) {
    EraseMoment moment;
    if (const int fd = platform::OpenRegularFile(logPath); fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            moment.size = st.st_size;
            ReverseLines lines(fd, st.st_size);
            std::string_view line;
            std::int64_t offset = 0;
            if (lines.Next(line, offset)) moment.lastLine = line;
        }
        ::close(fd);
    }
    return moment;
}

// The state file: the log's path, its size and its last line, each ended
// by CR LF.
bool KeepEraseMoment(const std::string& statePath, const std::string& logPath, const EraseMoment& moment) {
    platform::ReplacingFile file(statePath);
    return file.ok() &&
           file.Write(logPath + "\r\n" + std::to_string(moment.size) + "\r\n" + moment.lastLine + "\r\n") &&
           file.Commit();
}

std::optional<EraseMoment> ReadEraseMoment(const std::string& statePath, const std::string& logPath) {
    const std::optional<std::string> text = platform::ReadWholeFile(statePath);
    if (!text) return std::nullopt;
    const std::size_t pathEnd = text->find("\r\n");
    if (pathEnd == std::string::npos || text->compare(0, pathEnd, logPath) != 0) return std::nullopt;
    const std::size_t sizeEnd = text->find("\r\n", pathEnd + 2);
    if (sizeEnd == std::string::npos) return std::nullopt;
    const std::size_t lineEnd = text->find("\r\n", sizeEnd + 2);
    if (lineEnd == std::string::npos) return std::nullopt;
    EraseMoment moment;
    moment.size = std::atoll(text->substr(pathEnd + 2, sizeEnd - pathEnd - 2).c_str());
    moment.lastLine = text->substr(sizeEnd + 2, lineEnd - sizeEnd - 2);
    return moment;
}

}  // namespace history
