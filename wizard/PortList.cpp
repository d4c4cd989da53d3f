#include "wizard/PortList.h"

namespace wizard {

std::vector<std::string> GetPorts(PortProbe& probe) {
    std::vector<std::string> entries{"<none>"};
    for (int n = 1; n <= 9; ++n) {
        const std::string number = std::to_string(n);
        switch (probe.Probe(n)) {
            case PortState::Free: entries.push_back(number); break;
            case PortState::Busy: entries.push_back(number + " - Busy"); break;
            case PortState::NoPermission: entries.push_back(number + " - No Permission"); break;
            case PortState::Absent: break;
        }
    }
    return entries;
}

}  // namespace wizard
