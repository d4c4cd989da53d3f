/*
 * Builds the text of the report window's error boxes in a long and a short layout and shows each
 * with Abort, Retry and Ignore. A file-scope pointer holds the engine of the report under way. An
 * AbortGivesUp object sets it for its own lifetime, so Box can tell that engine to give up when
 * the answer is Abort. Quoted shortens a log line before a box quotes it.
 */
#include "reports/generator/report/ReportErrorBoxes.h"

#include "common/DateTimeText.h"
#include "platform/Clock.h"
#include "reports/printengine/TavelPrinter.h"

namespace ReportErrorBoxes {

namespace {

// The engine of the report under way, if one is.
TavelPrinter* running = nullptr;

// The width of a call-log line without DTMF digits: what a box quotes of
// a line fits its width, even a line with no blank to break it at.
constexpr std::size_t kQuotedCharacters = 103;

}  // namespace

std::string LongText(const RuntimeError& error, const std::string& procedure, int step,
                     bool withDate) {
    std::string text = "Error: " + std::to_string(error.number()) +
                       "\r\nDescription: " + error.description() +
                       "\r\nModule Name: fReport\r\nProcedure Name: " + procedure +
                       ".\r\nLine: " + std::to_string(step);
    // With withDate false the date line is left out; the time comes from the platform clock.
    if (withDate) text += "\r\nDate: " + LIB::LongDateTimeText(platform::clock().Now());
    return text +
           "\r\n\r\nPress Ctrl-C to copy this error to the clipboard and\r\n"
           "press Ctrl-V to paste error into email for support.";
}

platform::Answer Box(const std::string& text) {
    const platform::Answer answer =
        platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
    // With no engine registered, an Abort only comes back as the answer, and the caller decides
    // what follows.
    if (answer == platform::Answer::Abort && running != nullptr) running->GiveUp();
    return answer;
}

platform::Answer LongBox(const RuntimeError& error, const std::string& procedure, int step) {
    return Box(LongText(error, procedure, step));
}

std::string ShortText(const RuntimeError& error, const std::string& procedure, int step) {
    return "Error " + std::to_string(error.number()) + ": " + error.description() +
           "\r\nin Form fReport procedure " + procedure + ".\r\nThe error Occurred at line: " +
           std::to_string(step);
}

platform::Answer ShortBox(const RuntimeError& error, const std::string& procedure, int step,
                          const std::string& tail) {
    return Box(ShortText(error, procedure, step) + tail);
}

std::string Quoted(std::string_view line) {
    // Taken from the full length before the cut. A 200-character line becomes 103 characters plus
    // "...", while a line of exactly 103 comes back whole.
    const bool cut = line.size() > kQuotedCharacters;
    std::string quoted(line.substr(0, kQuotedCharacters));
    // The cast keeps bytes above 0x7F, which are negative as a signed char, from counting as
    // control characters.
    for (char& c : quoted)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '.';
    return cut ? quoted + "..." : quoted;
}

// The previous engine is kept, so nested guards restore the outer one as each goes out of scope.
AbortGivesUp::AbortGivesUp(TavelPrinter& engine) : previous_(running) { running = &engine; }

AbortGivesUp::~AbortGivesUp() { running = previous_; }

}  // namespace ReportErrorBoxes
