#pragma once
// The network part of the programs, a shared object of its own beside
// them (QuorvaneNetwork.so), opened the first time a program makes a
// socket: it alone links Qt's network library,
// and with it Kerberos and the proxy resolver, so a run that never opens
// a socket never maps them nor pays for their relocation at start.
// NetworkModule.cpp finds these entries in it by their names.
#include "platform/DatagramSocket.h"
#include "platform/StreamSocket.h"

#include <cstdint>
#include <string>

#define QV_NETWORK_ENTRY extern "C" __attribute__((visibility("default")))

namespace platform {
inline constexpr const char* kNetworkModuleFile = "QuorvaneNetwork.so";
}

// A UDP socket (owned by the caller) that answers LocalAddress with what
// localAddress gives and stamps each datagram on the program's clock
// (tickMs): the part holds no clock of its own, so a test's clock holds.
QV_NETWORK_ENTRY platform::DatagramSocket* QvNetworkMakeUdpSocket(std::string (*localAddress)(),
                                                                   std::int64_t (*tickMs)());
// A TCP connection that can speak TLS (owned by the caller).
QV_NETWORK_ENTRY platform::StreamSocket* QvNetworkMakeTcpSocket();
QV_NETWORK_ENTRY bool QvNetworkTrustAuthoritiesFrom(const std::string* pemPath);
