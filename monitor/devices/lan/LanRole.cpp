/*
 * Maps a PC's settings to its LAN role, with an Ethernet unit outranking both switches, and maps a
 * role to its two socket ports.
 */
#include "monitor/devices/lan/LanRole.h"

namespace lan {

LanRole RoleOf(int netServer, bool netClient, bool isEthernet) {
    if (isEthernet) return LanRole::EthernetPc;
    if (netServer != 0) return LanRole::Server;
    return netClient ? LanRole::Client : LanRole::None;
}

LanPorts PortsOf(LanRole role) {
    switch (role) {
        case LanRole::Server: return {kServerPort, kClientPort};
        case LanRole::Client: return {kClientPort, kServerPort};
        default: return {};
    }
}

}  // namespace lan
