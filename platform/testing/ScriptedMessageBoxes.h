#pragma once
// A message-box service for tests: records every box and answers from a
// script, else with the box's default button. Installs itself while alive.
#include "platform/MessageBoxes.h"

#include <deque>
#include <vector>

namespace platform::testing {

class ScriptedMessageBoxes final : public MessageBoxService {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;

    platform::Answer Show(const BoxRequest& box) override;

    void Queue(platform::Answer next) { script_.push_back(next); }
    const std::vector<BoxRequest>& shown() const { return shown_; }
    void Clear() { shown_.clear(); script_.clear(); }

private:
    MessageBoxService* previous_ = nullptr;
    std::deque<platform::Answer> script_;
    std::vector<BoxRequest> shown_;
};

}  // namespace platform::testing
