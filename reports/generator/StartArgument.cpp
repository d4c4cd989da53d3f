/*
 * Fills the run's ReportState from the start argument in two steps: ParseEdition sets the edition,
 * mode and numbers from the comma-separated text and may pass a window handle to attach, then
 * ReadEditionPaths reads that edition's paths from the per-user store, keyed by the title just
 * set.
 */
#include "reports/generator/StartArgument.h"

#include "common/LIB.h"
#include "common/RuntimeError.h"
#include "platform/Folders.h"
#include "reports/generator/ReportOptions.h"
#include "reports/printengine/HalfEven.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(',', start);
        // When no comma is left, at is npos, so substr takes the rest of the text: "a,b" gives
        // {"a", "b"} and "a," gives {"a", ""}.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

bool Contains(const std::string& text, const char* piece) { return text.find(piece) != std::string::npos; }

}  // namespace

std::int32_t ToLong(const std::string& text) {
    const std::string trimmed = LIB::RemoveChars(text, " ");
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    // strtod alone would accept hexadecimal, exponents, infinity and NaN; any x, p, e or n letter
    // rejects them, and so does text left after the number.
    const bool plainNumber = !trimmed.empty() && *end == '\0' && std::isfinite(value) &&
                             trimmed.find_first_of("xXpPeEnN") == std::string::npos;
    if (!plainNumber) throw RuntimeError::TypeMismatch("Reports");
    const double rounded = RoundHalfEven(value);
    // The range is checked before the cast, which would be undefined outside 32 bits; "12.5"
    // rounds to 12 and "13.5" to 14.
    if (rounded > 2147483647.0 || rounded < -2147483648.0)
        throw RuntimeError(6, "Reports", "Overflow");
    return static_cast<std::int32_t>(rounded);
}

void ParseEdition(const std::string& text, ReportState& state, const HostWindowAttach& attach) {
    if (text.empty()) {
        state.HistoryMode = false;
        state.EditionTitle = kOskevEdition;
        return;
    }
    const std::vector<std::string> elements = SplitAtCommas(text);
    const std::string& first = elements[0];
    // Without "h=", the first element is taken as the history numbers themselves, under the own
    // edition.
    if (!Contains(first, "h=")) {
        state.HistoryMode = true;
        state.EditionTitle = kOwnEdition;
        state.HistoryNumbers = first;
    } else if (Contains(first, "Quorvane")) {
        state.EditionTitle = kOwnEdition;
    } else if (Contains(first, "Plimbo")) {
        state.EditionTitle = kOskevEdition;
    } else {
        state.EditionTitle = kOwnEdition;
        state.HistoryMode = false;
        const std::int32_t handle = ToLong(LIB::RemoveChars(first, "h="));
        if (attach) attach(handle);
    }
    // Only exactly two elements add numbers, and a second element always turns on history mode,
    // whichever branch ran above.
    if (elements.size() == 2) {
        state.HistoryNumbers = elements[1];
        state.HistoryMode = true;
    }
}

void ReadEditionPaths(ReportState& state) {
    const bool own = state.EditionTitle == kOwnEdition;
    state.DataPath = ReportOptions::GetOptions(state.EditionTitle, "Reports", "Path", "");
    state.CallLogPath = ReportOptions::GetOptions(state.EditionTitle, "Reports", "Logs", "");
    // The programs spell the settings file differently; the folder's own
    // spelling is used.
    state.IniPath = platform::folders::ResolveCaseBlind(state.DataPath, own ? "Quorvane.ini" : "Zentrab.ini");
}

void ParseStartArgument(const std::string& text, ReportState& state, const HostWindowAttach& attach) {
    ParseEdition(text, state, attach);
    ReadEditionPaths(state);
}
