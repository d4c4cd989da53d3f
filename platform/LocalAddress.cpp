#include "platform/LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform {
namespace {

std::optional<std::string>& TestAddress() {
    static std::optional<std::string> address;
    return address;
}

}  // namespace

std::string LocalIPv4Address() {
    if (TestAddress()) return *TestAddress();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return "127.0.0.1";
    std::string found = "127.0.0.1";
    // In the order of the interfaces; one that is down has no address.
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if ((ntohl(address.s_addr) >> 24) == 127) continue;
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &address, text, sizeof text) == nullptr) continue;
        found = text;
        break;
    }
    ::freeifaddrs(list);
    return found;
}

void SetLocalIPv4AddressForTesting(std::optional<std::string> address) { TestAddress() = std::move(address); }

}  // namespace platform
