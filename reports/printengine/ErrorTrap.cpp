/*
 * Runs the steps of a trapped procedure and turns each RuntimeError it catches into the user's
 * Retry, Ignore or Abort answer. Run numbers its steps from 1 and stops at the first one that is
 * aborted. These numbers are what report_ receives and what ShortText shows.
 */
#include "reports/printengine/ErrorTrap.h"

#include <QApplication>

bool ErrorTrap::Step(int number, TrapStep step) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const RuntimeError& error) {
            // Any answer other than Retry or Ignore aborts, and the pointer is restored first.
            switch (report_(error, number)) {
                case platform::Answer::Retry: continue;
                case platform::Answer::Ignore: return true;
                default:
                    RestoreNormalPointer();
                    return false;
            }
        }
    }
}

bool ErrorTrap::Run(std::initializer_list<TrapStep> steps) {
    int number = 0;
    // The number is raised before each call, so the first step is number 1.
    for (const TrapStep step : steps)
        if (!Step(++number, step)) return false;
    return true;
}

std::string ErrorTrap::ShortText(const RuntimeError& error, const std::string& where, int step) {
    return "Error " + std::to_string(error.number()) + ": " + error.description() + "\r\n" +
           where + "\r\n" + "The error occured at line: " + std::to_string(step);
}

// Override cursors stack, so each one is popped until none is left.
void RestoreNormalPointer() {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}
