/*
 * Turns the Blocking page's list text into what serial and Ethernet units are sent, checks the
 * lines that "Add Numbers" appends, and reads and builds the unit's toggle letters. Both uploads
 * run UnitCodes first, so they carry 77 and 66 in place of "Private" and "Out Of Area".
 */
#include "monitor/notify/settings/BlockListText.h"

#include <cctype>

namespace settingsdialog {

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that holds from is not replaced
    // again.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

bool AllDigits(const std::string& text) {
    // An empty text is not a number, so an empty answer or an empty side of a comma is refused.
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

bool OnlyBlanks(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string UnitCodes(const std::string& listText) {
    return ReplaceAll(ReplaceAll(listText, "Private", "77"), "Out Of Area", "66");
}

std::string SerialUploadText(const std::string& listText) {
    const std::string text = "N" + ReplaceAll(UnitCodes(listText), "\r\n", "\rN") + "\r";
    // Removes a CR doubled by an entry already ending in CR: "5" CR CR LF becomes N5 CR N CR.
    return ReplaceAll(text, "\r\r", "\r");
}

std::vector<std::string> EthernetUploadDatagrams(const std::string& listText) {
    const std::string text = UnitCodes(listText);
    std::vector<std::string> datagrams;
    std::size_t from = 0;
    for (;;) {
        // The last piece has no CR LF; npos minus from takes the rest of the text. An empty list
        // gives one datagram, "^^Id-N" and CR.
        const std::size_t end = text.find("\r\n", from);
        datagrams.push_back("^^Id-N" + text.substr(from, end - from) + "\r");
        if (end == std::string::npos) break;
        from = end + 2;
    }
    return datagrams;
}

std::optional<std::string> BlockRangeLine(const std::string& answer) {
    std::string line;
    for (char c : answer)
        if (c != ' ' && c != '-' && c != '(' && c != ')') line += c;
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) {
        if (!AllDigits(line)) return std::nullopt;
    } else if (!AllDigits(line.substr(0, comma)) || !AllDigits(line.substr(comma + 1))) {
        return std::nullopt;
    }
    return line;
}

ToggleBoxes ReadToggles(const std::string& toggles) {
    ToggleBoxes boxes;
    const bool b = toggles.find('b') != std::string::npos;
    // A "b" anywhere wins over "B", so "Bb" reads as not suppressed; only a lowercase "k" sets
    // passList.
    boxes.suppressRing = !b && toggles.find('B') != std::string::npos;
    boxes.passList = toggles.find('k') != std::string::npos;
    return boxes;
}

std::string BuildToggles(const ToggleBoxes& boxes) {
    const std::string toggles = std::string("u") + (boxes.passList ? "k" : "K");
    return boxes.suppressRing ? "B" + toggles : toggles + "b";
}

}  // namespace settingsdialog
