#pragma once
// The unit's properties box: its reply and what each toggle letter means.
#include <string>

namespace devices {

// One line (with CR LF) per toggle letter that has a meaning, in the
// letters' order; the "s"/"S" line follows the "a" line.
std::string ToggleMeanings(const std::string& toggles);
// The serial driver's box text for the unit's reply.
std::string SerialPropertiesText(const std::string& reply, const std::string& toggles);
// What the Ethernet driver's box shows of a unit that answered.
struct EthernetProperties {
    std::string reply;          // the properties record
    std::string toggles;        // its second word
    std::string unitIDHex;
    std::string unitAddress;    // where the reply came from
    std::string localAddress;   // this PC
    bool configReceived = false;
    std::string destinationIP;
    std::string destinationMAC;  // twelve hexadecimal digits
    int lineCount = 0;
    int model = 0;
};
// The Ethernet driver's box text: the unit's id and addresses, its reply,
// the lines it watches and the toggles' meanings.
std::string EthernetPropertiesText(const EthernetProperties& properties);
// The caption when it is long enough to name the unit.
std::string PropertiesTitle(const std::string& boxName);

}  // namespace devices
