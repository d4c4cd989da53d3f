/*
 * Registers itself as the message-box service while alive, records every box shown, and answers
 * with the next queued answer or else with the box's default button.
 */
#include "platform/testing/ScriptedMessageBoxes.h"

namespace platform::testing {

ScriptedMessageBoxes::ScriptedMessageBoxes() { SetMessageBoxes(this); }

ScriptedMessageBoxes::~ScriptedMessageBoxes() { SetMessageBoxes(nullptr); }

platform::Answer ScriptedMessageBoxes::Show(const BoxRequest& box) {
    shown_.push_back(box);
    const auto answers = AnswersOf(box.buttons);
    if (!script_.empty()) {
        const platform::Answer next = script_.front();
        script_.pop_front();
        return next;
    }
    // defaultButton indexes the answers for the box's buttons; an index past the end falls back to
    // the first answer.
    const auto index = static_cast<std::size_t>(box.defaultButton);
    return index < answers.size() ? answers[index] : answers.front();
}

}  // namespace platform::testing
