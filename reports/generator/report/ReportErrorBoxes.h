#pragma once
// The error boxes of the report window's procedures.
#include "common/RuntimeError.h"
#include "platform/MessageBoxes.h"

#include <string>
#include <string_view>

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
// A log line as a box quotes it: no more than a call-log line's width
// (then "..."), control characters shown as ".". A line that is no record
// may be megabytes long, and a box takes a minute to lay out a megabyte of
// text, handling nothing else meanwhile.
std::string Quoted(std::string_view line);

}  // namespace ReportErrorBoxes
