#pragma once
// The report program's trapped procedures: each runs as numbered steps, and
// a step that raises a RuntimeError shows the procedure's error box. Abort
// leaves the procedure, Retry runs the failing step again, Ignore goes on
// with the next step.
#include "common/RuntimeError.h"
#include "platform/MessageBoxes.h"

#include <functional>
#include <initializer_list>
#include <string>

class ErrorTrap {
public:
    // Shows the box for an error raised by the step of that number and
    // returns the user's answer.
    using Report = std::function<platform::Answer(const RuntimeError& error, int step)>;

    explicit ErrorTrap(Report report) : report_(std::move(report)) {}

    // False when the procedure is to stop (Abort).
    bool Step(int number, const std::function<void()>& step);
    // The steps numbered from 1, in order, until one is aborted.
    bool Run(std::initializer_list<std::function<void()>> steps);

    // The error texts the boxes of the report program use.
    static std::string ShortText(const RuntimeError& error, const std::string& where, int step);

private:
    Report report_;
};

// Restores the normal mouse pointer (Abort does this before leaving).
void RestoreNormalPointer();
