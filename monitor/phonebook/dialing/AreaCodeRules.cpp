/*
 * Reads and extends the file of learned ten-digit rules. IsLocalExchange reads the whole file on
 * every call, splits it with Lines, and for each line whose first three characters equal the area
 * code lets ListsEntry test the entries after the first comma. Learn reads through a
 * RewrittenFile, appends the entry to every line of the area code or adds a new line, joins all
 * lines with CR LF and replaces the file in one step, so a read or write failure throws with the
 * old file unchanged.
 */
#include "monitor/phonebook/dialing/AreaCodeRules.h"

#include "common/RuntimeError.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/phonebook/TextMatch.h"
#include "platform/Folders.h"
#include "platform/IniText.h"
#include "platform/RegularFile.h"
#include "platform/RewrittenFile.h"

#include <sstream>
#include <vector>

namespace dialing {
namespace {

// The file's lines without their CR LF; a last line end adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Learn writes CR LF, and getline splits only on LF, so each line read back carries a CR
        // that must go before its last entry is compared.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Only the first three characters count; a line shorter than three, such as a blank one, never
// matches.
bool OfAreaCode(const std::string& line, const std::string& areaCode) {
    return line.size() >= 3 && line.compare(0, 3, areaCode) == 0;
}

// Each entry after the area code compared whole, so a garbled ",1234"
// never passes for the exchange 123.
bool ListsEntry(const std::string& line, const std::string& exchange) {
    // On "555,123,All" substr(3) leaves ",123,All", so the first getline below yields the empty
    // text before the first comma and the loop sees "123" and "All".
    std::istringstream entries(line.substr(3));
    std::string entry;
    std::getline(entries, entry, ',');  // what stands before the first ","
    while (std::getline(entries, entry, ',')) {
        const std::string e = calls::TrimBlanks(entry);
        if (phonebook::EqualsNoCase(e, "All") || phonebook::EqualsNoCase(e, exchange)) return true;
    }
    return false;
}

}  // namespace

AreaCodeRules::AreaCodeRules(const std::string& folder)
    : path_(platform::folders::ResolveCaseBlind(folder, "areacodes.dat")) {}

bool AreaCodeRules::IsLocalExchange(const std::string& sixDigits) const {
    const auto text = platform::ReadWholeFile(path_);
    // A missing or unreadable file holds no rule, so no number is local.
    if (!text) return false;
    const std::string areaCode = sixDigits.substr(0, 3);
    // For "555123" the area code is "555" and the exchange "123".
    const std::string exchange = sixDigits.size() > 3 ? sixDigits.substr(3, 3) : "";
    for (const std::string& line : Lines(*text))
        if (OfAreaCode(line, areaCode) && ListsEntry(line, exchange)) return true;
    return false;
}

void AreaCodeRules::Learn(const std::string& areaCode, const std::string& entry) const {
    platform::RewrittenFile file(path_);
    const auto old = file.Read();
    if (!old) throw RuntimeError(75, "AreaDial", "Path/File access error: cannot read " + path_);
    std::vector<std::string> lines = Lines(*old);
    bool found = false;
    for (std::string& line : lines) {
        if (!OfAreaCode(line, areaCode)) continue;
        // Every line of the area code gets the entry, not only the first.
        line += "," + entry;
        found = true;
    }
    if (!found) lines.push_back(areaCode + "," + entry);
    std::string text;
    // The last line also ends in CR LF, which Lines reads back without adding an empty line.
    for (const std::string& line : lines) text += line + "\r\n";
    if (!file.Replace(text))
        throw RuntimeError(75, "AreaDial", "Path/File access error: cannot write " + path_);
}

}  // namespace dialing
