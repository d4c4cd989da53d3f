#pragma once
// DatagramSocket over QUdpSocket; the arrival notice is its readyRead. The
// system's drop counter of the socket (SO_MEMINFO) is looked at after each
// arrival notice.
#include "platform/DatagramSocket.h"

#include <QElapsedTimer>
#include <QTimer>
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

    // What the socket asks the system for: a burst of a few thousand
    // datagrams (every line of a large office ringing at once, each record
    // sent twice, several units and PCs), each costing the system about
    // 800 bytes while it waits; the system's default holds about 260. A
    // program without the right to exceed the system's limit
    // (net.core.rmem_max) gets that limit.
    static constexpr int kReceiveBufferBytes = 8 << 20;

private:
    void LookForDrops();
    void ReportDrops();

    QUdpSocket socket_;
    std::string (*localAddress_)();
    std::int64_t (*tickMs_)();
    QTimer dropReport_;
    QElapsedTimer lastReport_;
    std::uint32_t dropsSeen_ = 0;  // the system's count when last told
    std::uint64_t dropsSinceBound_ = 0;
};

}  // namespace platform
