#include "tools/unit-sim/Script.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace unitsim {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string JoinFrom(const std::vector<std::string>& words, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) text += (i > first ? " " : "") + words[i];
    return text;
}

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

bool Wait(const std::string& rest, ScriptTarget& target) {
    const std::string text = Unescape(rest);
    const long long until = SteadyMs() + 20000;
    while (target.Received().find(text) == std::string::npos && SteadyMs() < until && !target.Stopping())
        target.Pump(20);
    if (target.Received().find(text) == std::string::npos) {
        std::fprintf(stderr, "unit-sim: timed out waiting for %s\n", rest.c_str());
        return false;
    }
    target.Received().clear();
    return true;
}

bool RunLine(const std::string& raw, ScriptTarget& target) {
    const std::vector<std::string> words = Words(raw);
    if (words.empty() || words[0][0] == '#') return true;
    const std::string& verb = words[0];
    const std::string rest = raw.substr(raw.find(verb) + verb.size() + (raw.size() > verb.size() ? 1 : 0));
    static const struct {
        const char* verb;
        CallEvent::Kind kind;
    } kCalls[] = {{"ring", CallEvent::Ring},     {"call", CallEvent::Caller},     {"blocked", CallEvent::Blocked},
                  {"answer", CallEvent::Answer}, {"hangup", CallEvent::Hangup}, {"outbound", CallEvent::Outbound}};
    for (const auto& call : kCalls) {
        if (verb != call.verb) continue;
        target.Play(EventOf(call.kind, words));
        return true;
    }
    if (verb == "delay") {
        target.Pump(std::atoi(rest.c_str()));
    } else if (verb == "wait") {
        return Wait(rest, target);
    } else if (verb == "raw") {
        target.Raw(Unescape(rest));
    } else if (verb == "store") {
        target.Store(rest);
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

void InstallStopSignals() {
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
}

bool StopRequested() { return stopRequested != 0; }

int RunUnit(ScriptTarget& target, const std::string& script, bool exitAfterScript) {
    InstallStopSignals();
    const int status = script.empty() ? 0 : RunScript(script, target);
    if (status == 2) return 2;
    if (exitAfterScript) {
        target.Pump(200);  // lets the last replies go out
        return status;
    }
    while (!StopRequested()) target.Pump(100);
    return status;
}

int RunScript(const std::string& path, ScriptTarget& target) {
    std::ifstream script(path);
    if (!script) {
        std::fprintf(stderr, "unit-sim: cannot read %s\n", path.c_str());
        return 2;
    }
    for (std::string line; std::getline(script, line) && !target.Stopping();) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!RunLine(line, target)) return 1;
    }
    return 0;
}

}  // namespace unitsim
