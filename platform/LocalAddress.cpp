#include "platform/LocalAddress.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace platform {
namespace {

std::optional<std::string>& TestAddress() {
    static std::optional<std::string> address;
    return address;
}

}  // namespace

std::string LocalIPv4Address() {
    if (TestAddress()) return *TestAddress();
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString().toStdString();
    return "127.0.0.1";
}

void SetLocalIPv4AddressForTesting(std::optional<std::string> address) { TestAddress() = std::move(address); }

}  // namespace platform
