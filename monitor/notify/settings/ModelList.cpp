/*
 * Holds the settings dialog's fixed model list and maps a running unit back to its entry, and a
 * model code to the dialog's rules. The list is a function-local static built once, so an index
 * found here points into the same list each time.
 */
#include "monitor/notify/settings/ModelList.h"

#include "monitor/devices/UnitModel.h"

namespace settingsdialog {

namespace model = devices::model;

const std::vector<ModelEntry>& ModelEntries() {
    static const std::vector<ModelEntry> entries{
        {"Whozz Calling 2 Deluxe (Serial)", model::kWhozzCalling2},
        {"Whozz Calling 4/8 Deluxe (Serial)", model::kWhozzCalling48},
        {"Whozz Calling Lite/POS/Basic (Serial)", model::kWhozzCallingLite},
        {kSeparator, model::kNone},
        {"Whozz Calling 2 Deluxe (Ethernet)", model::kWhozzCalling2},
        {"Whozz Calling 4/8 Deluxe (Ethernet)", model::kWhozzCalling48},
        {"Whozz Calling Lite/POS/Basic (Ethernet)", model::kWhozzCallingLite},
        {kSeparator, model::kNone},
        {"Rochelle All Models", model::kRochelle},
        {"TCI", model::kTci},
        {"YES Identifier", model::kYesIdentifier},
    };
    return entries;
}

// Ethernet entries are told apart by their text alone, since the serial and Ethernet entries share
// their codes.
bool IsEthernetEntry(const std::string& text) { return text.find("Ethernet") != std::string::npos; }

int RunningModelEntry(int runningCode, bool runningEthernet) {
    const auto& entries = ModelEntries();
    int chosen = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool ether = std::string(entries[i].text).find("Ether") != std::string::npos;
        // There is no break, so the last match wins: code kWhozzCalling2 with runningEthernet true
        // gives 4, and false gives 0.
        if (entries[i].code == runningCode && ether == runningEthernet) chosen = static_cast<int>(i);
    }
    return chosen;
}

ModelRules RulesOf(int code) {
    // The dialog's rules are copied from the hardware abilities: storedCalls decides download and
    // erase, and lineStates decides the end of a call.
    const hardware::ModelAbilities& can = hardware::AbilitiesOf(code);
    ModelRules rules;
    rules.properties = can.properties;
    rules.blocking = can.blocking;
    rules.downloadAndErase = can.storedCalls;
    rules.callEnd = can.lineStates;
    return rules;
}

}  // namespace settingsdialog
