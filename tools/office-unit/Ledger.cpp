/*
 * Appends one line to the ledger file for each ended call and flushes it at once, so the line can
 * be read while the unit still runs. Write does nothing until Open has succeeded.
 */
#include "tools/office-unit/Ledger.h"

#include <ctime>

namespace officeunit {

bool Ledger::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

Ledger::~Ledger() {
    if (file_) std::fclose(file_);
}

void Ledger::Write(const UnitCall& call) {
    if (!file_) return;
    const std::time_t started = static_cast<std::time_t>(call.startMs / 1000);
    std::tm local{};
    ::localtime_r(&started, &local);
    char when[32];
    // The format holds a tab, so the date and the time land in two separate columns.
    std::strftime(when, sizeof when, "%m/%d/%Y\t%H:%M", &local);
    std::fprintf(file_, "%s\t%d\t%s\t%d\t%d\t%d\t%s\t%s\t%lld\t%lld\t%lld\n", call.id.c_str(), call.line,
                 call.outgoing ? "out" : "in", call.Answered() ? 1 : 0, call.KeptSeconds(), call.WholeSeconds(),
                 call.number.c_str(), when, call.startMs, call.answerMs, call.endMs);
    std::fflush(file_);
}

}  // namespace officeunit
