/*
 * Registers itself as the file-dialog service from construction to destruction and answers each
 * save request from its queued script, keeping every request.
 */
#include "platform/testing/ScriptedFileDialogs.h"

namespace platform::testing {

ScriptedFileDialogs::ScriptedFileDialogs() { SetFileDialogs(this); }

ScriptedFileDialogs::~ScriptedFileDialogs() { SetFileDialogs(nullptr); }

std::optional<std::string> ScriptedFileDialogs::AskSaveFileName(const SaveDialogRequest& request) {
    requests_.push_back(request);
    // An empty script answers with a cancel, and the request is still recorded.
    if (script_.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(script_.front());
    script_.pop_front();
    return answer;
}

}  // namespace platform::testing
