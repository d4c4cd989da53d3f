/*
 * Probes ports 1 to 16 and builds the settings dialog's port entries, then finds the entry to
 * select among them.
 */
#include "monitor/notify/settings/SerialPortList.h"

#include "common/SerialPortEntries.h"

namespace settingsdialog {

std::vector<std::string> PortEntries(platform::PortProbe& probe, int heldPort) {
    std::vector<std::string> entries;
    for (int n = 1; n <= kHighestPort; ++n) {
        platform::PortState state = probe.Probe(n);
        // The driver's own exclusive hold makes the port look taken.
        if (n == heldPort && state == platform::PortState::Busy) state = platform::PortState::Free;
        // A port for which PortEntry gives no text, one that does not exist, gets no entry, so
        // list indexes are not port numbers.
        if (auto entry = SerialPortEntries::PortEntry(n, state)) entries.push_back(*entry);
    }
    return entries;
}

int PortEntryToSelect(const std::vector<std::string>& entries, int currentPort) {
    // Matched against the free-port text, so a port listed as busy or without permission is never
    // selected.
    const std::optional<std::string> wanted = SerialPortEntries::PortEntry(currentPort, platform::PortState::Free);
    for (std::size_t i = 0; wanted && i < entries.size(); ++i)
        if (entries[i] == *wanted) return static_cast<int>(i);
    return -1;
}

}  // namespace settingsdialog
