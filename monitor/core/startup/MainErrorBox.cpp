/*
 * Wraps a start-up step that can fail in a loop. Each failure is reported in an Abort/Retry/Ignore
 * box stamped with the current time.
 */
#include "monitor/core/startup/MainErrorBox.h"

#include "monitor/core/logs/NowText.h"
#include "platform/MessageBoxes.h"

namespace modMain {
namespace {

platform::Answer ShowMainError(const StepError& error) {
    const std::string text = "Error: " + std::to_string(error.number) + "\r\n"
                             "Description: " + error.description + "\r\n"
                             "Module Name: modMain\r\n"
                             "Procedure Name: Main.\r\n"
                             "Date: " + NowText() + "\r\n"
                             "\r\n"
                             "Press Ctrl-C to copy this error to the clipboard and\r\n"
                             "press Ctrl-V to paste error into email for support.";
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical,
                             "Error");
}

}  // namespace

bool RunStartupStep(const FailingStep& step) {
    // Retry, or any answer other than Abort or Ignore, runs the step again. For example, a step
    // that fails twice and then succeeds shows two boxes and returns true.
    for (;;) {
        const auto error = step();
        if (!error) return true;
        const platform::Answer answer = ShowMainError(*error);
        if (answer == platform::Answer::Abort) return false;
        if (answer == platform::Answer::Ignore) return true;
    }
}

}  // namespace modMain
