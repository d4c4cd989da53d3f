/*
 * Reads a script file line by line and turns each line into calls on a ScriptTarget: the
 * call-event verbs become CallEvents handed to Play. The other verbs (delay, wait, at, raw, store,
 * stored, block and unit) pump, send raw bytes, store records or pick a unit. RunScript stops at
 * the first line RunLine rejects. RunUnit wraps it with signal setup and the answering that
 * follows the script. SIGTERM and SIGINT only set a flag that StopRequested reports, and every
 * waiting loop here ends on the target's Stopping.
 */
#include "tools/unit-sim/Script.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace unitsim {
namespace {

// Written only by the signal handler; volatile sig_atomic_t is the type a handler may write under
// the language rules while the main code reads it.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

// Splits on any run of whitespace, so leading, trailing and repeated blanks yield no empty words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Rejoins words from index first with single spaces, so the original spacing is lost; a first past
// the end gives an empty string. Example: {"call","2","555","A","B"} from 3 gives "A B".
std::string JoinFrom(const std::vector<std::string>& words, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) text += (i > first ? " " : "") + words[i];
    return text;
}

// Monotonic milliseconds for deadlines, unaffected by changes to the wall clock.
long long SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CallEvent EventOf(CallEvent::Kind kind, const std::vector<std::string>& words) {
    CallEvent event;
    event.kind = kind;
    event.line = words.size() > 1 ? std::atoi(words[1].c_str()) : 1;
    if (words.size() > 2) event.number = words[2];
    event.name = JoinFrom(words, 3);
    return event;
}

// "stored LINE MM/DD HH:MM in|out SECONDS RINGS NUMBER [NAME...]".
bool StoredLine(const std::vector<std::string>& words, ScriptTarget& target) {
    StoredCall call;
    // Checks the shape before any field is read: at least eight words, a date and a time each with
    // two numbers, and a direction of exactly in or out. sscanf only requires the numbers, not
    // that they are in range.
    const bool shaped = words.size() >= 8 &&
                        std::sscanf(words[2].c_str(), "%2d/%2d", &call.month, &call.day) == 2 &&
                        std::sscanf(words[3].c_str(), "%2d:%2d", &call.hour, &call.minute) == 2 &&
                        (words[4] == "in" || words[4] == "out");
    if (!shaped) {
        std::fprintf(stderr, "unit-sim: stored LINE MM/DD HH:MM in|out SECONDS RINGS NUMBER [NAME...]\n");
        return false;
    }
    // Numeric fields go through atoi, so non-digits give 0 rather than an error.
    call.line = std::atoi(words[1].c_str());
    call.outgoing = words[4] == "out";
    call.seconds = std::atoi(words[5].c_str());
    call.rings = std::atoi(words[6].c_str());
    call.number = words[7];
    call.name = JoinFrom(words, 8);
    // A false from StoreCall means the target keeps no call memory, which fails the line.
    if (target.StoreCall(call)) return true;
    std::fprintf(stderr, "unit-sim: this model keeps no calls\n");
    return false;
}

// Pumps in 20 ms steps until everything received contains the unescaped text, for at most two
// minutes (120000 ms). A match clears the buffer so the next wait sees only later bytes, while a
// timeout leaves the buffer as it is. A stop counts as success so the script loop can end on its
// own.
bool Wait(const std::string& rest, ScriptTarget& target) {
    const std::string text = Unescape(rest);
    const long long until = SteadyMs() + 120000;
    while (target.Received().find(text) == std::string::npos && SteadyMs() < until && !target.Stopping())
        target.Pump(20);
    if (target.Stopping()) return true;
    if (target.Received().find(text) == std::string::npos) {
        std::fprintf(stderr, "unit-sim: timed out waiting for %s\n", rest.c_str());
        return false;
    }
    target.Received().clear();
    return true;
}

// "at HH:MM:SS": waits, still answering, until the local clock reads that
// time; one already past (within the last twelve hours) is no wait.
bool At(const std::string& rest, ScriptTarget& target) {
    int hour = 0, minute = 0, second = 0;
    if (std::sscanf(rest.c_str(), "%d:%d:%d", &hour, &minute, &second) != 3 || hour > 23 || minute > 59 ||
        second > 59) {
        std::fprintf(stderr, "unit-sim: at HH:MM:SS\n");
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const int today = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // Seconds until the target time, wrapped into 0..86399. At 10:00:00 (36000), a target of
    // 10:05:00 gives 300, while 09:59:00 gives -60, which wraps to 86340.
    const int ahead = ((hour * 3600 + minute * 60 + second - today) % 86400 + 86400) % 86400;
    // More than twelve hours ahead is taken as a time already past, so 86340 returns at once
    // without waiting.
    if (ahead > 43200) return true;
    const long long until = SteadyMs() + ahead * 1000LL;
    while (SteadyMs() < until && !target.Stopping()) target.Pump(static_cast<int>(std::min(until - SteadyMs(), 100LL)));
    return true;
}

// Blank lines and lines whose first word starts with # succeed without doing anything. False comes
// only from a line that fails or is unknown, and RunScript turns it into status 1.
bool RunLine(const std::string& raw, ScriptTarget& target) {
    const std::vector<std::string> words = Words(raw);
    if (words.empty() || words[0][0] == '#') return true;
    const std::string& verb = words[0];
    // rest is the raw text after the verb and one separator, keeping the spacing that Words drops,
    // so "raw A  B" keeps both blanks. A line that is just the verb gives an empty rest.
    const std::string rest = raw.substr(raw.find(verb) + verb.size() + (raw.size() > verb.size() ? 1 : 0));
    static const struct {
        const char* verb;
        CallEvent::Kind kind;
    } kCalls[] = {{"ring", CallEvent::Ring},     {"call", CallEvent::Caller},     {"blocked", CallEvent::Blocked},
                  {"answer", CallEvent::Answer}, {"hangup", CallEvent::Hangup}, {"outbound", CallEvent::Outbound}};
    // An event verb becomes a CallEvent; the line's later words supply its line, number and name.
    for (const auto& call : kCalls) {
        if (verb != call.verb) continue;
        target.Play(EventOf(call.kind, words));
        return true;
    }
    if (verb == "delay") {
        // delay pumps rather than sleeps, so incoming commands are still answered meanwhile; a
        // non-numeric count gives 0.
        target.Pump(std::atoi(rest.c_str()));
    } else if (verb == "wait") {
        return Wait(rest, target);
    } else if (verb == "at") {
        return At(rest, target);
    } else if (verb == "raw") {
        target.Raw(Unescape(rest));
    } else if (verb == "store") {
        target.Store(rest);
    } else if (verb == "stored") {
        return StoredLine(words, target);
    } else if (verb == "block") {
        target.AddToBlockList(rest);
    } else if (verb == "unit" && words.size() == 2 && target.SelectUnit(words[1])) {
        return true;
    } else {
        std::fprintf(stderr, "unit-sim: unknown script line: %s\n", raw.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Backslash r, n and t become CR, LF and tab; any other escaped character stands for itself, so a
// doubled backslash gives one. A backslash that ends the text is kept. Example: "AT\r" becomes
// "AT" followed by a carriage return.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

// SIGPIPE is ignored so that writing to a closed peer returns an error instead of ending the
// process.
void InstallStopSignals() {
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
}

bool StopRequested() { return stopRequested != 0; }

// An unreadable script (status 2) ends the run at once. A failing line (status 1) still leads to
// the answering phase unless exitAfterScript is set. An empty script path goes straight to
// answering.
int RunUnit(ScriptTarget& target, const std::string& script, bool exitAfterScript) {
    InstallStopSignals();
    const int status = script.empty() ? 0 : RunScript(script, target);
    if (status == 2) return 2;
    if (exitAfterScript) {
        target.Pump(200);  // lets the last replies go out
        return status;
    }
    while (!target.Stopping()) target.Pump(100);
    return status;
}

// A stop in mid-script ends the loop and still returns 0.
int RunScript(const std::string& path, ScriptTarget& target) {
    std::ifstream script(path);
    if (!script) {
        std::fprintf(stderr, "unit-sim: cannot read %s\n", path.c_str());
        return 2;
    }
    for (std::string line; std::getline(script, line) && !target.Stopping();) {
        // Strips the CR left by CRLF line ends, so such scripts parse the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!RunLine(line, target)) return 1;
    }
    return 0;
}

}  // namespace unitsim
