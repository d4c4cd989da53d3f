/*
 * Keeps a unit's downloadable memory as finished record strings. Follow watches played events line
 * by line: it starts a StoredCall when a call begins and counts rings, and at hangup it fills in
 * the duration and rings and passes the call to Store. Store formats the call with the next slot
 * number. Records are formatted once, when stored, so a later reversal never renumbers them.
 * Models 1 and 2 use the comma form, and every other model gets the fixed-width form.
 */
#include "tools/unit-sim/CallMemory.h"

#include <algorithm>
#include <cstdio>

namespace unitsim {
namespace {

// Pads with spaces up to width, but never cuts text that is already longer.
std::string Padded(std::string text, std::size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// slot % 1000 keeps three digits, so slot 1002 is written "002". Model 1 writes 1 or 0 for the
// direction; other models write O for an outgoing call and the ring count otherwise.
std::string Comma(int model, const StoredCall& c, int slot) {
    char head[48];
    std::snprintf(head, sizeof head, "%03d,%02d%02d%02d%02d,", slot % 1000, c.month, c.day, c.hour, c.minute);
    const std::string direction = model == 1 ? (c.outgoing ? "1" : "0")
                                             : (c.outgoing ? "O" : std::to_string(c.rings));
    return head + c.number + "," + c.name + "," + direction + "," + std::to_string(c.seconds) + "," +
           std::to_string(c.line);
}

// The fields before the number are fixed in width, so the name always
// starts at character 50.
std::string Whozz(const StoredCall& c, int slot) {
    char head[64];
    std::snprintf(head, sizeof head, "%03d %02d %02d/%02d %02d:%02d %c E %04d G A%d ", slot % 1000, c.line % 100,
                  c.month, c.day, c.hour, c.minute, c.outgoing ? 'O' : 'I', std::clamp(c.seconds, 0, 9999),
                  std::clamp(c.rings, 0, 9));
    // The head is 33 characters wide and the number at most 15, so padding to 49 puts the name at
    // index 49, one past the longest number.
    std::string number = c.number.substr(0, 15);
    return Padded(head + number, 49) + c.name;
}

}  // namespace

// Models 1, 2, 3 and 7 keep calls. For any other model a CallMemory is inactive, so Follow and
// Store do nothing.
bool HasMemory(int model) { return model == 1 || model == 2 || model == 3 || model == 7; }

std::string StoredRecordFor(int model, const StoredCall& call, int slot) {
    // Every model other than 1 and 2 gets the fixed-width form, even a model without memory.
    if (model == 1 || model == 2) return Comma(model, call, slot);
    return Whozz(call, slot);
}

void CallMemory::Store(const StoredCall& call) {
    // The slot is the count of records already kept plus one, and records added by StoreRecord are
    // counted too.
    if (Active()) records_.push_back(StoredRecordFor(model_, call, static_cast<int>(records_.size()) + 1));
}

void CallMemory::Follow(const CallEvent& event, std::time_t now) {
    if (!Active()) return;
    switch (event.kind) {
    case CallEvent::Caller:
    case CallEvent::Blocked:
    case CallEvent::Outbound: {
        // A call out discards any rings counted on its line. Rings before a caller or blocked
        // event are kept and count for that call.
        if (event.kind == CallEvent::Outbound) rings_.erase(event.line);
        Ongoing& call = ongoing_[event.line];
        // The entry is reset so that nothing carries over from an earlier call on this line that
        // never hung up.
        call = Ongoing{};
        call.started = now;
        std::tm t{};
        ::localtime_r(&now, &t);
        call.call = {event.line, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, event.kind == CallEvent::Outbound, 0,
                     0, event.number, event.kind == CallEvent::Outbound ? "" : event.name};
        return;
    }
    case CallEvent::Answer:
        if (ongoing_.count(event.line)) ongoing_[event.line].answered = now;
        return;
    case CallEvent::Hangup: {
        // Rings are cleared at every hangup, even one with no call under way, so the next call
        // counts from zero.
        const int rings = rings_[event.line];
        rings_.erase(event.line);
        const auto found = ongoing_.find(event.line);
        if (found == ongoing_.end()) return;
        StoredCall call = found->second.call;
        // A call out lasts from its start and an incoming call from its answer. An unanswered
        // incoming call keeps answered at 0, so it stores 0 seconds.
        const std::time_t from = call.outgoing ? found->second.started : found->second.answered;
        call.seconds = from == 0 ? 0 : static_cast<int>(now - from);
        call.rings = call.outgoing ? 0 : rings;
        ongoing_.erase(found);
        Store(call);
        return;
    }
    case CallEvent::Ring:
        ++rings_[event.line];
        return;
    }
}

std::vector<std::string> CallMemory::Records(bool newestFirst) const {
    // A copy is reversed, so the stored order stays as it is, and the slot numbers inside the
    // records stay as written.
    std::vector<std::string> records = records_;
    if (newestFirst) std::reverse(records.begin(), records.end());
    return records;
}

}  // namespace unitsim
