/*
 * Holds the status panel's message in one file-local string; while the unit-missing message is
 * held, only "Found EL Box" changes it, by emptying it.
 */
#include "monitor/core/logs/StatusText.h"

namespace modMain {
namespace {

std::string statusText;

}  // namespace

void SetStatusText(const std::string& text) {
    if (statusText != "Can't Communicate With EL Box: Check EL IP Setting") {
        statusText = text;
    } else if (text == "Found EL Box") {
        statusText.clear();
    }
}

const std::string& GetStatusText() { return statusText; }

}  // namespace modMain
