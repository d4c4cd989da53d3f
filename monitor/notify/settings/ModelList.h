#pragma once
// The settings dialog's list of unit models and what the chosen model
// decides in the dialog. The code is what [Ports] DrolmHardware stores;
// the entry's text is the caption [Ports] HardwareName stores, and a
// caption holding "Ether" makes the monitor drive the unit over the LAN.
#include <string>
#include <vector>

namespace settingsdialog {

// The entries between the serial units, the Ethernet units and the rest.
inline constexpr const char* kSeparator = "-------------------------------------";

struct ModelEntry {
    const char* text;
    int code;
};

// In list order: the serial Whozz Calling units, a separator, the Ethernet
// ones, a separator, then Rochelle, TCI and YES. No entry stands for model
// 7: only a stored value selects it.
const std::vector<ModelEntry>& ModelEntries();

// The entry's text names an Ethernet unit.
bool IsEthernetEntry(const std::string& text);

// The entry shown for the running unit: the last whose code is the running
// code and whose text holds "Ether" exactly when the running unit is an
// Ethernet unit; -1 when none is (model 7).
int RunningModelEntry(int runningCode, bool runningEthernet);

// What a model code decides in the dialog.
struct ModelRules {
    bool properties = false;        // the "Properties" button is shown
    bool blocking = false;          // the Blocking page and the unit's toggles
    bool downloadAndErase = false;  // the download and erase boxes can be ticked
    bool callEnd = false;           // the unit reports the end of a call
};
ModelRules RulesOf(int code);

}  // namespace settingsdialog
