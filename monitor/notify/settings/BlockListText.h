#pragma once
// The texts of the Blocking page: the unit's list as it goes to a serial
// or an Ethernet unit, the unit's toggle letters and the lines that "Add
// Numbers" appends to "block.txt". The list box holds one entry a line,
// lines ended by CR LF; "Private" and "Out Of Area" stand for the codes 77
// and 66 that the unit keeps.
#include <optional>
#include <string>
#include <vector>

namespace settingsdialog {

// True when the text holds nothing but blanks (CR and LF count as blanks).
bool OnlyBlanks(const std::string& text);

// "Private" as 77, "Out Of Area" as 66.
std::string UnitCodes(const std::string& listText);

// What a serial unit is sent, character by character: "N" and each entry,
// each ended by CR ("5551234567" CR LF "Private" CR LF gives
// N5551234567 CR N77 CR N CR).
std::string SerialUploadText(const std::string& listText);

// One datagram an entry, the empty ones too: "^^Id-N", the entry, CR.
std::vector<std::string> EthernetUploadDatagrams(const std::string& listText);

// The line "Add Numbers" appends for an answer: blanks, "-", "(" and ")"
// taken out; nullopt unless what is left is a number or two numbers
// joined by one comma (a low and a high number of a range).
std::optional<std::string> BlockRangeLine(const std::string& answer);

// The unit's toggles as the Blocking page shows them.
struct ToggleBoxes {
    bool passList = false;      // "k": the unit's list lets only its callers through
    bool suppressRing = false;  // "B": the first ring is kept from the phone
};
ToggleBoxes ReadToggles(const std::string& toggles);
// "u", then "k" or "K", then "B" put in front or "b" appended: ukb, uKb,
// Buk or BuK.
std::string BuildToggles(const ToggleBoxes& boxes);

}  // namespace settingsdialog
