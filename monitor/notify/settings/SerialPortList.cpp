#include "monitor/notify/settings/SerialPortList.h"

#include "common/SerialPortEntries.h"

namespace settingsdialog {

std::vector<std::string> PortEntries(platform::PortProbe& probe, int heldPort) {
    std::vector<std::string> entries;
    for (int n = 1; n <= kHighestPort; ++n) {
        platform::PortState state = probe.Probe(n);
        // The driver's own exclusive hold makes the port look taken.
        if (n == heldPort && state == platform::PortState::Busy) state = platform::PortState::Free;
        if (auto entry = SerialPortEntries::PortEntry(n, state)) entries.push_back(*entry);
    }
    return entries;
}

int PortEntryToSelect(const std::vector<std::string>& entries, int currentPort) {
    const std::string wanted = std::to_string(currentPort);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& e = entries[i];
        const auto first = e.find_first_not_of(' ');
        const auto last = e.find_last_not_of(' ');
        if (first != std::string::npos && e.substr(first, last - first + 1) == wanted) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace settingsdialog
