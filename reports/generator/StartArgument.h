#pragma once
// The report program's start argument: which edition runs, whether it
// becomes a child of the monitor's window, and whether it prints a caller
// history for the numbers it was given; then the edition's paths from the
// per-user store.
#include "reports/generator/ReportState.h"

#include <cstdint>
#include <functional>
#include <string>

// Makes the report window a child of the host's window; a do-nothing
// default where the host's window cannot be reached.
using HostWindowAttach = std::function<void(std::int32_t handle)>;

// Sets the edition, the mode and the numbers. An "h=" element that is no
// window handle raises RuntimeError 13 after the own edition was chosen.
void ParseEdition(const std::string& text, ReportState& state, const HostWindowAttach& attach);
// "Path" and "Logs" of the edition, and its settings file.
void ReadEditionPaths(ReportState& state);
void ParseStartArgument(const std::string& text, ReportState& state, const HostWindowAttach& attach);

// The text as a 32-bit number the way the handle is converted: blanks
// around it, a sign, digits, a fraction rounded half to even.
std::int32_t ToLong(const std::string& text);
