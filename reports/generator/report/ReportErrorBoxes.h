#pragma once
// The error boxes of the report window's procedures.
#include "common/RuntimeError.h"
#include "platform/MessageBoxes.h"

#include <string>
#include <string_view>

class TavelPrinter;

namespace ReportErrorBoxes {

// The long layout: "Error: ", "Description: ", "Module Name: fReport",
// "Procedure Name: <procedure>.", "Line: <step>", then (withDate) the date
// and time, and the two lines on copying the text for support.
std::string LongText(const RuntimeError& error, const std::string& procedure, int step,
                     bool withDate = true);
// The long layout with Abort, Retry and Ignore.
platform::Answer LongBox(const RuntimeError& error, const std::string& procedure, int step);

// The short layout of the report run: "Error <n>: <description>", "in Form
// fReport procedure <procedure>.", "The error Occurred at line: <step>".
std::string ShortText(const RuntimeError& error, const std::string& procedure, int step);
// The short layout, then tail (what was being read), with Abort, Retry and
// Ignore.
platform::Answer ShortBox(const RuntimeError& error, const std::string& procedure, int step,
                          const std::string& tail = "");
// A procedure's box with a text of its own, with Abort, Retry and Ignore.
platform::Answer Box(const std::string& text);

// A log line as a box quotes it: no more than a call-log line's width
// (then "..."), control characters shown as ".". A line that is no record
// may be megabytes long, and a box takes a minute to lay out a megabyte of
// text, handling nothing else meanwhile.
std::string Quoted(std::string_view line);

// While a report runs, an Abort at any of these boxes gives the report up
// then and there: its print file goes and nothing more of it is recorded
// or previewed, as when the engine's own box of a failed write is answered
// Abort. The report run holds one for the engine of the run.
class AbortGivesUp {
public:
    explicit AbortGivesUp(TavelPrinter& engine);
    ~AbortGivesUp();
    AbortGivesUp(const AbortGivesUp&) = delete;
    AbortGivesUp& operator=(const AbortGivesUp&) = delete;

private:
    TavelPrinter* previous_;
};

}  // namespace ReportErrorBoxes
