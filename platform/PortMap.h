#pragma once
// Serial port numbers (the system's "COMn") mapped to devices, and the
// address that LAN broadcasts are sent to.
#include <string>

namespace platform {

// Port n is $QUORVANE_COM<n> when set, else "/dev/ttyS<n-1>"; "" for n < 1.
std::string SerialDevicePath(int port);

// $QUORVANE_BROADCAST when set, else "255.255.255.255".
std::string BroadcastAddress();

}  // namespace platform
