#include "wizard/PortList.h"

#include "common/SerialPortEntries.h"

namespace wizard {

std::vector<std::string> GetPorts(platform::PortProbe& probe) {
    std::vector<std::string> entries{"<none>"};
    for (int n = 1; n <= 9; ++n)
        if (auto entry = SerialPortEntries::PortEntry(n, probe.Probe(n))) entries.push_back(*entry);
    return entries;
}

}  // namespace wizard
