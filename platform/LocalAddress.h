#pragma once
// This PC's address as the other PCs of the office see it.
#include <optional>
#include <string>

namespace platform {

// The first IPv4 address of the PC's interfaces that is not a loopback
// one; "127.0.0.1" when it has none.
std::string LocalIPv4Address();
// Tests: the address LocalIPv4Address gives from now on; nullopt gives the
// machine's own again.
void SetLocalIPv4AddressForTesting(std::optional<std::string> address);

}  // namespace platform
