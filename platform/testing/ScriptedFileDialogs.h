#pragma once
// A file-dialog service for tests: answers each request with the next
// scripted name (or a cancel), a cancel when the script is empty, and keeps
// every request. Installs itself while alive.
#include "platform/FileDialogs.h"

#include <deque>
#include <vector>

namespace platform::testing {

class ScriptedFileDialogs final : public FileDialogService {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    std::optional<std::string> AskSaveFileName(const SaveDialogRequest& request) override;

    void Queue(std::optional<std::string> answer) { script_.push_back(std::move(answer)); }
    const std::vector<SaveDialogRequest>& requests() const { return requests_; }

private:
    std::deque<std::optional<std::string>> script_;
    std::vector<SaveDialogRequest> requests_;
};

}  // namespace platform::testing
