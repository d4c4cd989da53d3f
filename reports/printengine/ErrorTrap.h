#pragma once
// The report program's trapped procedures: each runs as numbered steps, and
// a step that raises a RuntimeError shows the procedure's error box. Abort
// leaves the procedure, Retry runs the failing step again, Ignore goes on
// with the next step.
#include "common/RuntimeError.h"
#include "platform/MessageBoxes.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>

// One step of a trapped procedure: refers to the caller's callable without
// copying it, so a trapped call costs no allocation (the print engine runs
// one per text). The callable must outlive the Run or Step it is given to,
// as a lambda written in the call does.
class TrapStep {
public:
    template <typename F>
        requires std::invocable<F&> && (!std::same_as<std::remove_cvref_t<F>, TrapStep>)
    TrapStep(F&& step)  // NOLINT: converts the lambdas of a step list
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(step)))),
          call_([](void* object) { (*static_cast<std::remove_reference_t<F>*>(object))(); }) {}

    void operator()() const { call_(object_); }

private:
    void* object_;
    void (*call_)(void*);
};

class ErrorTrap {
public:
    // Shows the box for an error raised by the step of that number and
    // returns the user's answer.
    using Report = std::function<platform::Answer(const RuntimeError& error, int step)>;

    explicit ErrorTrap(Report report) : report_(std::move(report)) {}

    // False when the procedure is to stop (Abort).
    bool Step(int number, TrapStep step);
    // The steps numbered from 1, in order, until one is aborted.
    bool Run(std::initializer_list<TrapStep> steps);

    // The error texts the boxes of the report program use.
    static std::string ShortText(const RuntimeError& error, const std::string& where, int step);

private:
    Report report_;
};

// Restores the normal mouse pointer (Abort does this before leaving).
void RestoreNormalPointer();
