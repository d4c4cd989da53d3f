#pragma once
// The calls a unit with a memory keeps (Rochelle, YES Identifier, Whozz
// Calling 2 and the 4/8-line unit with memory): every call played on it
// once it ends, the calls a script stores, in the record form the model
// sends them in on a download.
#include "tools/unit-sim/UnitRecords.h"

#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace unitsim {

// One call in a unit's memory.
struct StoredCall {
    int line = 1;
    int month = 1, day = 1, hour = 0, minute = 0;  // when it started, hour 0-23
    bool outgoing = false;
    int seconds = 0;  // how long it lasted (0: an incoming call nobody answered)
    int rings = 0;
    std::string number;
    std::string name;
};

// Whether units of the model keep calls.
bool HasMemory(int model);

// The record of a stored call as the model sends it; slot is its place in
// the memory, from 1. Rochelle: "slot,mmddhhnn,number,name,1 (out) or 0,
// seconds,line"; YES: the same with "O" or the rings for the direction;
// Whozz Calling: "slot line mm/dd hh:mm I|O E seconds G Arings number" and
// the name from character 50.
std::string StoredRecordFor(int model, const StoredCall& call, int slot);

class CallMemory {
public:
    explicit CallMemory(int model) : model_(model) {}

    bool Active() const { return HasMemory(model_); }
    // Follows a played event: a call that ends is kept.
    void Follow(const CallEvent& event, std::time_t now);
    void Store(const StoredCall& call);
    // A record exactly as given ("store RECORD").
    void StoreRecord(const std::string& record) { records_.push_back(record); }
    // The records in the order the unit sends them: as stored, or the
    // newest first.
    std::vector<std::string> Records(bool newestFirst = false) const;
    void Erase() { records_.clear(); }

private:
    struct Ongoing {
        std::time_t started = 0;
        std::time_t answered = 0;
        StoredCall call;
    };

    int model_;
    std::vector<std::string> records_;
    std::map<int, Ongoing> ongoing_;
    std::map<int, int> rings_;  // by line, since the call's first ring
};

}  // namespace unitsim
