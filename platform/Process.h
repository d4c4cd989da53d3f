#pragma once
// Starting another program: never through a shell; the program is a fixed
// path and the arguments are passed as they are.
#include <string>
#include <vector>

namespace platform {

struct StartResult {
    bool started = false;
    int exitCode = -1;         // when waited for
    std::string errorText;     // why it did not start
};

// Starts the program and returns at once.
StartResult StartDetached(const std::string& program, const std::vector<std::string>& args);
// Starts the program and waits, with no time limit, until it has ended.
// Pending events are not handled while waiting.
StartResult StartAndWait(const std::string& program, const std::vector<std::string>& args);

}  // namespace platform
