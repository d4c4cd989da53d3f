#include "tests/monitor/program/office/CallLogOracle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace officeday {
namespace {

constexpr int kSecondsOff = 2;  // each side rounds to whole seconds, and a record takes a moment to come

std::string Column(const std::string& line, std::size_t from, std::size_t to) {
    if (line.size() < from) return "";
    return line.substr(from - 1, std::min(line.size(), to) - (from - 1));
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int SecondsOf(const std::string& text) {
    int a = 0, b = 0, c = 0;
    const int n = std::sscanf(text.c_str(), "%d:%d:%d", &a, &b, &c);
    if (n == 3) return a * 3600 + b * 60 + c;
    if (n == 2) return a * 60 + b;
    return -1;
}

// "hh:mmam" to the minute of the day.
int MinuteOfDay(const std::string& text) {
    int hour = 0, minute = 0;
    char half[3] = "";
    if (std::sscanf(text.c_str(), "%d:%d%2s", &hour, &minute, half) != 3) return -1;
    hour %= 12;
    if (half[0] == 'p') hour += 12;
    return hour * 60 + minute;
}

bool SameCall(const LedgerCall& call, const LoggedCall& logged) {
    return logged.line == call.line && logged.outgoing == call.outgoing && logged.digits == call.number &&
           logged.minute >= 0 && std::llabs(logged.minute - call.StartMinute()) <= 1;
}

// The answer and the length: a call nobody answered lasted nothing in the
// unit's memory, or as long as it rang where the PC saw it.
bool FieldsFit(const LedgerCall& call, const LoggedCall& logged, bool anyLength) {
    // An answer the call ended within half a second of lasted no second,
    // which the unit's memory cannot tell from none.
    const bool unsure = call.answered && call.keptSeconds == 0;
    if (logged.answered != call.answered && !unsure) return false;
    if (anyLength) return true;
    const auto near = [&](int seconds) { return std::abs(logged.seconds - seconds) <= kSecondsOff; };
    if (call.outgoing || call.answered) return near(call.keptSeconds);
    return near(0) || near(call.wholeSeconds);
}

// How many seconds the logged length is from the nearest the call allows.
int LengthOff(const LedgerCall& call, const LoggedCall& logged) {
    const int seconds = std::max(logged.seconds, 0);
    int off = std::abs(seconds - call.keptSeconds);
    if (!call.outgoing && !call.answered) off = std::min(std::abs(seconds), std::abs(seconds - call.wholeSeconds));
    return off + (logged.answered != call.answered ? 100 : 0);
}

std::string Said(const LoggedCall& logged) { return "log line " + std::to_string(logged.row) + " \"" + logged.text + "\""; }

std::string Difference(const LedgerCall& call, const LoggedCall& logged) {
    std::string text;
    if (logged.answered != call.answered)
        text += std::string("answered ") + (logged.answered ? "Yes" : "blank") + " where the unit says " +
                (call.answered ? "answered" : "not answered") + "; ";
    text += "length " + LengthText(std::max(logged.seconds, 0)) + ", the unit " + LengthText(call.keptSeconds);
    if (!call.outgoing && !call.answered) text += " (or " + LengthText(call.wholeSeconds) + " as it rang)";
    if (logged.minute != call.StartMinute()) text += "; start " + Trimmed(Column(logged.text, 1, 18));
    return text;
}

class Matching {
public:
    Matching(const std::vector<LedgerCall>& calls, const std::vector<LoggedCall>& log)
        : calls_(calls), log_(log), rowOf_(calls.size(), -1), used_(log.size(), false) {}

    // The calls not yet placed take free log lines that pass, the pairs
    // whose lengths differ least first: of a caller's three calls of a
    // minute with two lines in the log, the missing one is the call whose
    // length no line has.
    void Place(const std::function<bool(const LedgerCall&, const LoggedCall&)>& passes) {
        struct Pair {
            int cost;
            std::size_t call, row;
        };
        std::vector<Pair> pairs;
        for (std::size_t c = 0; c < calls_.size(); ++c) {
            if (rowOf_[c] >= 0) continue;
            for (std::size_t r = 0; r < log_.size(); ++r)
                if (!used_[r] && passes(calls_[c], log_[r])) pairs.push_back({LengthOff(calls_[c], log_[r]), c, r});
        }
        std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.cost < b.cost; });
        for (const Pair& pair : pairs) {
            if (rowOf_[pair.call] >= 0 || used_[pair.row]) continue;
            rowOf_[pair.call] = static_cast<int>(pair.row);
            used_[pair.row] = true;
        }
    }
    int RowOf(std::size_t call) const { return rowOf_[call]; }
    bool TwinOfPlaced(const LoggedCall& logged) const {
        for (std::size_t c = 0; c < calls_.size(); ++c)
            if (rowOf_[c] >= 0 && SameCall(calls_[c], logged)) return true;
        return false;
    }
    bool Used(std::size_t row) const { return used_[row]; }

private:
    const std::vector<LedgerCall>& calls_;
    const std::vector<LoggedCall>& log_;
    std::vector<int> rowOf_;
    std::vector<bool> used_;
};

}  // namespace

std::vector<LoggedCall> ReadCallLog(const std::string& text) {
    std::vector<LoggedCall> log;
    std::size_t start = 0;
    for (int row = 1; start < text.size(); ++row) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        LoggedCall logged;
        logged.row = row;
        logged.text = line;
        logged.date = Column(line, 1, 10);
        const int minuteOfDay = MinuteOfDay(Column(line, 12, 18));
        logged.minute = minuteOfDay < 0 ? -1 : MinuteOf(logged.date, minuteOfDay);
        for (const char c : Column(line, 19, 37))
            if (c >= '0' && c <= '9') logged.digits += c;
        logged.line = std::atoi(Column(line, 80, 82).c_str());
        logged.outgoing = Trimmed(Column(line, 84, 86)) == "Out";
        logged.seconds = SecondsOf(Trimmed(Column(line, 88, 94)));
        logged.answered = Trimmed(Column(line, 96, 98)) == "Yes";
        log.push_back(logged);
    }
    return log;
}

Verdict CheckCallLog(const std::vector<LedgerCall>& calls, const std::string& logText,
                     const std::set<std::string>& mayLack, const std::set<std::string>& anyLength) {
    const std::vector<LoggedCall> log = ReadCallLog(logText);
    Matching matching(calls, log);
    const auto fits = [&](const LedgerCall& call, const LoggedCall& logged) {
        return SameCall(call, logged) && FieldsFit(call, logged, anyLength.count(call.id) > 0);
    };
    // The calls the log must hold choose first: a call it may lack takes
    // only a line none of them could be.
    for (const bool optional : {false, true}) {
        const auto among = [&](const LedgerCall& c) { return (mayLack.count(c.id) > 0) == optional; };
        matching.Place([&](const LedgerCall& c, const LoggedCall& l) {
            return among(c) && l.minute == c.StartMinute() && fits(c, l);
        });
        matching.Place([&](const LedgerCall& c, const LoggedCall& l) { return among(c) && fits(c, l); });
        matching.Place([&](const LedgerCall& c, const LoggedCall& l) { return among(c) && SameCall(c, l); });
        // The caller's line for another line, direction or hour; not a
        // second line of a call already placed, which is that call's
        // duplicate.
        matching.Place([&](const LedgerCall& c, const LoggedCall& l) {
            return among(c) && l.digits == c.number && l.minute >= 0 &&
                   std::llabs(l.minute - c.StartMinute()) <= 60 && !matching.TwinOfPlaced(l);
        });
    }

    Verdict verdict;
    for (std::size_t c = 0; c < calls.size(); ++c) {
        const LedgerCall& call = calls[c];
        const bool optional = mayLack.count(call.id) > 0;
        if (!optional) ++verdict.calls;
        const int row = matching.RowOf(c);
        if (row < 0) {
            if (!optional) verdict.findings.push_back({Finding::Missing, call.id, 0, "missing   " + call.Describe()});
            continue;
        }
        const LoggedCall& logged = log[static_cast<std::size_t>(row)];
        verdict.rows[call.id] = logged.row;
        if (optional) continue;
        if (fits(call, logged))
            ++verdict.right;
        else
            verdict.findings.push_back(
                {Finding::Wrong, call.id, logged.row,
                 "wrong     " + call.Describe() + ": " +
                     (SameCall(call, logged) ? Difference(call, logged) : "line, direction or start differ") + ", " +
                     Said(logged)});
    }
    for (std::size_t r = 0; r < log.size(); ++r) {
        if (matching.Used(r)) continue;
        std::size_t twin = 0;
        while (twin < calls.size() && !(matching.RowOf(twin) >= 0 && SameCall(calls[twin], log[r]))) ++twin;
        if (twin == calls.size()) {
            verdict.findings.push_back({Finding::Extra, "", log[r].row, "extra     " + Said(log[r]) + ": no call of the unit's"});
            continue;
        }
        const LoggedCall& first = log[static_cast<std::size_t>(matching.RowOf(twin))];
        verdict.findings.push_back({Finding::Duplicate, calls[twin].id, log[r].row,
                                    "duplicate " + calls[twin].id + ": " + Said(log[r]) + ", as log line " +
                                        std::to_string(first.row)});
    }
    return verdict;
}

}  // namespace officeday
