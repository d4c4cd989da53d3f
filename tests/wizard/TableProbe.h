#pragma once
// A port probe that answers from a table: ports not in it are absent.
#include "wizard/PortProbe.h"

#include <map>

namespace wizardtest {

class TableProbe final : public wizard::PortProbe {
public:
    explicit TableProbe(std::map<int, wizard::PortState> states = {}) : states_(std::move(states)) {}
    wizard::PortState Probe(int port) override {
        const auto it = states_.find(port);
        return it == states_.end() ? wizard::PortState::Absent : it->second;
    }

private:
    std::map<int, wizard::PortState> states_;
};

}  // namespace wizardtest
