#pragma once
// A port probe that answers from a table: ports not in it are absent.
#include "platform/PortProbe.h"

#include <map>

namespace platform::testing {

class TableProbe final : public PortProbe {
public:
    explicit TableProbe(std::map<int, PortState> states = {}) : states_(std::move(states)) {}
    PortState Probe(int port) override {
        const auto it = states_.find(port);
        return it == states_.end() ? PortState::Absent : it->second;
    }
    void Set(int port, PortState state) { states_[port] = state; }

private:
    std::map<int, PortState> states_;
};

}  // namespace platform::testing
