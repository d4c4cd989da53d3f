/*
 * Builds the text of the unit's properties box. ToggleMeanings walks the toggle string letter by
 * letter, looks each letter up in a fixed table and appends that entry's line, adding the S/s line
 * right after "a". The serial text puts the unit's reply above those meanings. The Ethernet text
 * first lists the unit's id and addresses, adding the destination only once a config was received,
 * and strips B/b for a Whozz Calling 2.
 */
#include "monitor/devices/PropertiesBox.h"

#include "monitor/devices/RecordFields.h"
#include "monitor/devices/UnitModel.h"
#include "monitor/devices/UnitPacket.h"

#include <string_view>
#include <vector>

namespace devices {
namespace {

// One table entry: a toggle letter and the line shown for it, which begins with that letter.
struct ToggleMeaning {
    char letter;
    std::string_view text;
};

constexpr ToggleMeaning kMeanings[] = {
    {'X', "X Comprehensive format with duration and checksum."},
    {'x', "x Limited format denoting only inbound and outbound."},
    {'U', "U Internal blocking/passing OFF."},
    {'u', "u Internal blocking/passing ON."},
    {'K', "K Pass calls until notified."},
    {'k', "k Block calls until notified."},
    {'A', "A Data sent BEFORE and AFTER call."},
    {'a', "a Data sent as defined by S/s toggle."},
    {'B', "B Block first ring to output jack."},
    {'b', "b Block first ring set to OFF."},
    {'D', "D Detail information for call not sent."},
    {'d', "d Detail information sent."},
    {'O', "O Inbound call information sent only."},
    {'o', "o Outbound and Inbound information sent."},
    {'T', "T Do not capture DTMF on inbound calls."},
    {'t', "t Capture DTMF on inbound calls."},
};

}  // namespace

std::string ToggleMeanings(const std::string& toggles) {
    std::string text;
    for (char letter : toggles) {
        // A letter not in the table adds nothing, and a repeated letter repeats its line, so "XX"
        // yields the X line twice.
        for (const ToggleMeaning& m : kMeanings) {
            if (m.letter != letter) continue;
            text += m.text;
            text += "\r\n";
            // "a" defers to the S/s toggle, so its meaning follows it.
            if (letter == 'a') {
                // S is searched before s, so a toggle string holding both gets only the
                // Start-of-call line.
                if (toggles.find('S') != std::string::npos)
                    text += "S Data sent at the Start of call only.\r\n";
                else if (toggles.find('s') != std::string::npos)
                    text += "s Data sent at the End of call only.\r\n";
            }
            // Only the first matching entry is used for each letter.
            break;
        }
    }
    return text;
}

std::string SerialPropertiesText(const std::string& reply, const std::string& toggles) {
    return reply + "\r\n\r\n" + ToggleMeanings(toggles) + "\r\n\r\nPress Ctrl+C to Copy to Clipboard";
}

namespace {

// A Whozz Calling 2 has no first-ring blocking; its "B" and "b" mean
// nothing to the user.
std::string WithoutB(std::string text) {
    std::erase_if(text, [](char c) { return c == 'B' || c == 'b'; });
    return text;
}

}  // namespace

std::string EthernetPropertiesText(const EthernetProperties& p) {
    const bool two = p.model == model::kWhozzCalling2;
    const std::string reply = two ? WithoutB(p.reply) : p.reply;
    const std::string toggles = two ? WithoutB(p.toggles) : p.toggles;
    std::string text = "EL Unit ID# \t" + p.unitIDHex + "\r\n"
                       "EL IP Address\t" + p.unitAddress + "\r\n"
                       "PC IP Address\t" + p.localAddress + "\r\n";
    if (p.configReceived)
        text += "Destination IP\t" + p.destinationIP + "\r\n"
                "Destination MAC\t" + AtMask(p.destinationMAC, "@@-@@-@@-@@-@@-@@") + "\r\n";
    std::vector<std::string_view> words;
    SplitFields(reply, ' ', words);
    // The third blank-separated word of the reply is the first line watched; a reply of two words
    // or fewer leaves it blank.
    const std::string firstLine = words.size() > 2 ? std::string(words[2]) : "";
    text += "\r\n" + reply + "\r\n\r\nWatching " + std::to_string(p.lineCount) +
            " Lines Starting at Line: " + firstLine + "\r\n\r\n" + ToggleMeanings(toggles);
    return text;
}

std::string PropertiesTitle(const std::string& boxName) {
    // A caption shorter than eight characters, such as "Unit", falls back to the default title.
    return boxName.size() >= 8 ? boxName : "Whozz Calling? Properties";
}

}  // namespace devices
