#include "platform/QtDatagramSocket.h"

#include "platform/NetworkEntries.h"

#include <QHostAddress>
#include <QNetworkDatagram>

namespace platform {

QtDatagramSocket::QtDatagramSocket(std::string (*localAddress)()) : localAddress_(localAddress) {
    QObject::connect(&socket_, &QUdpSocket::readyRead, [this] { NotifyReceived(); });
}

QtDatagramSocket::~QtDatagramSocket() { Close(); }

bool QtDatagramSocket::Bind(std::uint16_t port, std::string& error) {
    Close();
    if (socket_.bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return true;
    error = socket_.errorString().toStdString();
    return false;
}

void QtDatagramSocket::Close() {
    if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.close();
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
    return true;
}

std::string QtDatagramSocket::LocalAddress() const { return localAddress_(); }

}  // namespace platform

platform::DatagramSocket* QvNetworkMakeUdpSocket(std::string (*localAddress)()) {
    return new platform::QtDatagramSocket(localAddress);
}
