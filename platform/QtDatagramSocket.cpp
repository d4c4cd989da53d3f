#include "platform/QtDatagramSocket.h"

#include "platform/NetworkEntries.h"

#include <QHostAddress>
#include <QNetworkDatagram>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <time.h>

#include <optional>

#include <linux/sock_diag.h>
#include <sys/socket.h>

namespace platform {
namespace {

// The datagrams the system dropped for the socket since it was made.
std::uint32_t DroppedBySystem(qintptr fd) {
    std::uint32_t memory[SK_MEMINFO_VARS] = {};
    socklen_t size = sizeof memory;
    if (fd < 0 || ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_MEMINFO, memory, &size) != 0 ||
        size <= SK_MEMINFO_DROPS * sizeof(std::uint32_t))
        return 0;
    return memory[SK_MEMINFO_DROPS];
}

// Beyond the system's limit where the program may, else up to it.
void AskForReceiveBuffer(qintptr fd, int bytes) {
    if (::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) == 0) return;
    ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

}  // namespace

QtDatagramSocket::QtDatagramSocket(std::string (*localAddress)(), std::int64_t (*tickMs)())
    : localAddress_(localAddress), tickMs_(tickMs) {
    QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
        NotifyReceived();
        LookForDrops();
    });
    dropReport_.setSingleShot(true);
    QObject::connect(&dropReport_, &QTimer::timeout, [this] { ReportDrops(); });
}

QtDatagramSocket::~QtDatagramSocket() { Close(); }

namespace {

// The kernel's time stamp of the datagram last read from the socket
// (CLOCK_REALTIME, in ns); asked once after the bind, it has the kernel
// stamp every datagram as it arrives.
std::optional<std::int64_t> LastArrivalNs(qintptr socket) {
    timespec stamp {};
    if (socket < 0 || ::ioctl(static_cast<int>(socket), SIOCGSTAMPNS, &stamp) != 0) return std::nullopt;
    return static_cast<std::int64_t>(stamp.tv_sec) * 1000000000 + stamp.tv_nsec;
}

// A datagram's arrival on the clock's tick: as long before now as the
// kernel stamped it before now.
std::int64_t ArrivalTick(std::int64_t arrivalNs, std::int64_t tick) {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t ageMs =
        (static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec - arrivalNs) / 1000000;
    return ageMs > 0 ? tick - ageMs : tick;
}

}  // namespace

bool QtDatagramSocket::Bind(std::uint16_t port, std::string& error) {
    Close();
    if (socket_.bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        LastArrivalNs(socket_.socketDescriptor());
        AskForReceiveBuffer(socket_.socketDescriptor(), kReceiveBufferBytes);
        dropsSeen_ = DroppedBySystem(socket_.socketDescriptor());
        dropsSinceBound_ = 0;
        lastReport_.invalidate();
        return true;
    }
    error = socket_.errorString().toStdString();
    return false;
}

void QtDatagramSocket::Close() {
    dropReport_.stop();
    if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.close();
}

// A drop seen soon after the last report waits for its time; the report
// then tells every drop up to it.
void QtDatagramSocket::LookForDrops() {
    if (!IsOpen() || dropReport_.isActive()) return;
    if (DroppedBySystem(socket_.socketDescriptor()) == dropsSeen_) return;
    const qint64 since = lastReport_.isValid() ? lastReport_.elapsed() : kDropReportMs;
    if (since >= kDropReportMs)
        ReportDrops();
    else
        dropReport_.start(static_cast<int>(kDropReportMs - since));
}

void QtDatagramSocket::ReportDrops() {
    if (!IsOpen()) return;
    const std::uint32_t now = DroppedBySystem(socket_.socketDescriptor());
    // The system's count is 32 bits wide and may wrap.
    const std::uint32_t dropped = now - dropsSeen_;
    if (dropped == 0) return;
    dropsSeen_ = now;
    dropsSinceBound_ += dropped;
    lastReport_.start();
    NotifyDropped(dropped, dropsSinceBound_);
}

bool QtDatagramSocket::IsOpen() const { return socket_.state() == QAbstractSocket::BoundState; }

std::uint16_t QtDatagramSocket::LocalPort() const { return IsOpen() ? socket_.localPort() : 0; }

bool QtDatagramSocket::SendTo(std::string_view bytes, const std::string& host, std::uint16_t port) {
    const QHostAddress address(QString::fromStdString(host));
    if (address.isNull()) return false;
    const qint64 sent = socket_.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()), address, port);
    return sent == static_cast<qint64>(bytes.size());
}

bool QtDatagramSocket::Receive(Datagram& datagram) {
    if (!IsOpen() || !socket_.hasPendingDatagrams()) return false;
    const QNetworkDatagram received = socket_.receiveDatagram();
    if (!received.isValid()) return false;
    const QByteArray data = received.data();
    datagram.bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    bool ok = false;
    const quint32 ipv4 = received.senderAddress().toIPv4Address(&ok);
    datagram.sender = ok ? QHostAddress(ipv4).toString().toStdString()
                         : received.senderAddress().toString().toStdString();
    datagram.senderPort = static_cast<std::uint16_t>(received.senderPort());
    // Read late (the UI thread held up), it still tells when it came.
    const auto arrived = LastArrivalNs(socket_.socketDescriptor());
    const std::int64_t tick = tickMs_();
    datagram.arrivalTick = arrived ? ArrivalTick(*arrived, tick) : tick;
    return true;
}

std::string QtDatagramSocket::LocalAddress() const { return localAddress_(); }

}  // namespace platform

platform::DatagramSocket* QvNetworkMakeUdpSocket(std::string (*localAddress)(), std::int64_t (*tickMs)()) {
    return new platform::QtDatagramSocket(localAddress, tickMs);
}
