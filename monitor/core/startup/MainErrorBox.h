#pragma once
// The error box of the start-up routine (Abort, Retry, Ignore) and the
// retry loop around the steps that can fail.
#include <functional>
#include <optional>
#include <string>

namespace modMain {

struct StepError {
    int number;
    std::string description;
};

// The step's failure, or nullopt when it succeeded.
using FailingStep = std::function<std::optional<StepError>()>;

// Runs the step until it succeeds, the user chooses Ignore (go on without
// it) or Abort. False on Abort: start-up must end.
bool RunStartupStep(const FailingStep& step);

}  // namespace modMain
