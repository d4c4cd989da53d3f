#include "reports/printengine/ErrorTrap.h"

#include <QApplication>

bool ErrorTrap::Step(int number, const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const RuntimeError& error) {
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

bool ErrorTrap::Run(std::initializer_list<std::function<void()>> steps) {
    int number = 0;
    for (const auto& step : steps)
        if (!Step(++number, step)) return false;
    return true;
}

std::string ErrorTrap::ShortText(const RuntimeError& error, const std::string& where, int step) {
    return "Error " + std::to_string(error.number()) + ": " + error.description() + "\r\n" +
           where + "\r\n" + "The error occured at line: " + std::to_string(step);
}

void RestoreNormalPointer() {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}
