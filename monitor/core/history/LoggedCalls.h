#pragma once
// Which of a download's stored calls the call log holds already. The log
// is in the order its lines were appended, not the order the calls
// happened: live calls, a download cut short, another one after it, the
// calls a unit keeps although the PC logged them live. So no one line of
// it marks where the unit's new calls begin; each stored call is looked
// for among the log's calls of its days, and one logged line stands for
// one stored call at most (a caller who tries twice in a minute is two
// calls, and two lines).
#include "common/ParseDateMDY.h"
#include "monitor/core/history/CallLogRewrite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace history {

// What a stored call and a logged line are matched on, read from the
// columns of a call-log line. The name, the rings and the digits are not:
// the phonebook may have named the caller since, and a Rochelle unit keeps
// no rings.
struct LoggedCall {
    std::int64_t minute = 0;  // minutes since the date serial's start
    std::string number;       // the digits of the number column, else its word ("Private")
    int line = 0;
    std::string direction;    // "In" or "Out"
    bool answered = false;
    int seconds = -1;         // the duration; -1 when the column reads as none
};

// The call of a call-log line (columns as the log has them); nullopt for a
// line that is no call (typed by hand, cut short before its line number).
std::optional<LoggedCall> ReadLoggedCall(std::string_view line);

// For each record line (as the download would append it), whether the log
// lines hold its call. Each log line is taken for one record at most: the
// closest first (the same minute and duration), then one a minute off (the
// unit's clock and the PC's each round to their own minute), then a line
// of the day after for a call that ran past midnight (a monitor that dated
// a live call by its end wrote it so).
std::vector<bool> LoggedAlready(const std::vector<std::string>& records, const std::vector<std::string>& logLines);

// How a stored record stands against the log: held, its call is there
// already; else guess, where it is set, is the log line (its index in
// logLines) that a client wrote of the call from what it heard of a server
// that went away during it, for the record's own line to replace.
struct StoredMatch {
    bool held = false;
    std::optional<std::size_t> guess;
};

// LoggedAlready, and then, where takeGuesses (logLines are only those
// written since the unit's last confirmed erase, so none of them is a
// caller's earlier try the unit no longer holds), each record still
// unmatched takes a line no record took of the same line, number and
// direction begun within a minute of it, answered only if the record is
// and no longer than it (a server that went away mid-call told no more):
// the same minute first, then one off.
std::vector<StoredMatch> MatchStoredCalls(const std::vector<std::string>& records,
                                          const std::vector<std::string>& logLines, bool takeGuesses);

// Whether two calls are one call as a PC that only heard it times it: the
// same line, number and direction, begun within a minute, whatever their
// seconds and answer.
bool SameCallHeard(const LoggedCall& a, const LoggedCall& b);

// Whether the log open at fd holds the call of the call-log line among the
// lines appended from offset since on (where the log ended when the PC
// first heard of the call: a line before it is no line of this call, but a
// caller's earlier try), matched as SameCallHeard: the server's own line,
// the unit's record of it a download wrote, or another PC's line of the
// call they all heard. A log now shorter than since was rewritten: its
// last lines count.
bool RecentlyLogged(int fd, const std::string& line, std::int64_t since);

struct LogLinesResult {
    std::vector<std::string> lines;  // without their line ends
    int error = 0;                   // errno of a log that could not be read
    // The lines are only those written since the moment asked for (its
    // line found, or a log empty then).
    bool sinceErase = false;
};

// Where the call log ended when the unit was last erased: its size then
// and its last line ("" for a log that was empty).
struct EraseMoment {
    std::int64_t size = 0;
    std::string lastLine;
};

// The log's lines dated from one day to another (both included), found
// through the whole log. With since, only the lines after it: the unit can
// hold no call of a line before it. A log whose line at since's place is
// no longer since's (rewritten by hand) gives every line.
LogLinesResult ReadLogLinesBetween(const std::string& path, CalendarDate from, CalendarDate to,
                                   const std::optional<EraseMoment>& since = std::nullopt);

// The moment, kept in the file at statePath for the call log at logPath:
// LogEnd when the erase was sent, kept once the unit confirmed it.
// ReadEraseMoment gives it back, nullopt when none was kept for that log.
EraseMoment LogEnd(const std::string& logPath);
bool KeepEraseMoment(const std::string& statePath, const std::string& logPath, const EraseMoment& moment);
std::optional<EraseMoment> ReadEraseMoment(const std::string& statePath, const std::string& logPath);

// The first line of the log at path that reads old and begins at offset
// from or after it (anywhere in a log now shorter) replaced by line, under
// the appenders' lock (RewriteCallLog). written is false, with no error,
// when the log holds no such line.
RewriteResult ReplaceLoggedLine(const std::string& path, const std::string& old, const std::string& line,
                                std::int64_t from);

// Whether two call-log lines are the one call (the columns a stored call is
// matched on), or the same text for lines that are no call. A name update
// rewrites the name of a line and leaves its call.
bool SameLoggedLine(std::string_view a, std::string_view b);

}  // namespace history
