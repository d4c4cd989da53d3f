#pragma once
// DatagramSocket over QUdpSocket; the arrival notice is its readyRead.
#include "platform/DatagramSocket.h"

#include <QUdpSocket>

namespace platform {

class QtDatagramSocket final : public DatagramSocket {
public:
    // localAddress answers LocalAddress (the program's own rule, which a
    // test may set); tickMs is the program's clock.
    QtDatagramSocket(std::string (*localAddress)(), std::int64_t (*tickMs)());
    ~QtDatagramSocket() override;

    bool Bind(std::uint16_t port, std::string& error) override;
    void Close() override;
    bool IsOpen() const override;
    std::uint16_t LocalPort() const override;
    bool SendTo(std::string_view bytes, const std::string& host, std::uint16_t port) override;
    bool Receive(Datagram& datagram) override;
    std::string LocalAddress() const override;

private:
    QUdpSocket socket_;
    std::string (*localAddress_)();
    std::int64_t (*tickMs_)();
};

}  // namespace platform
