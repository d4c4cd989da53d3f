#pragma once
// A new name for one caller throughout the call log, when the phonebook
// renames the contact behind a number.
#include "monitor/core/history/CallLogRewrite.h"

#include <functional>
#include <string>

namespace history {

struct NameUpdateResult : RewriteResult {
    int linesChanged = 0;
};

// Every line whose number column holds find (the number as the log holds
// it, masked) gets newName, cut to 40 characters, in its 40 name columns;
// nothing else of any line changes, no line changes its length, and a line
// too short to hold the name columns is left alone. The file is rewritten
// only when a line changed, and not at all once exiting() says the
// program is closing.
NameUpdateResult NameUpdate(const std::string& path, const std::string& find, const std::string& newName,
                            const std::function<bool()>& exiting = {});

}  // namespace history
