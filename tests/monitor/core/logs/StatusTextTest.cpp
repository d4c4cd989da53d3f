/*
 * Sets status texts in order and checks what is held after each: the no-unit message ignores other
 * texts until "Found EL Box" clears it to empty, and a second "Found EL Box" then shows.
 */
#include "monitor/core/logs/StatusText.h"

#include <gtest/gtest.h>

namespace {

const char* const kNoUnit = "Can't Communicate With EL Box: Check EL IP Setting";

TEST(StatusText, TheEthernetErrorStaysUntilTheUnitIsFound) {
    const struct {
        const char* set;
        const char* held;
    } steps[] = {
        {"Monitoring Calls", "Monitoring Calls"},
        {kNoUnit, kNoUnit},
        {" Network Client: Connected", kNoUnit},
        {"", kNoUnit},
        {"Found EL Box", ""},
        {"Found EL Box", "Found EL Box"},
        {"Monitoring Calls", "Monitoring Calls"},
    };
    // Steps depend on the order, since each sees the text held from the step before.
    for (const auto& step : steps) {
        modMain::SetStatusText(step.set);
        EXPECT_EQ(modMain::GetStatusText(), step.held) << "after " << step.set;
    }
}

}  // namespace
