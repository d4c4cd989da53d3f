// The mail client's connection over Qt's TLS socket, in the network part.
#include "platform/NetworkEntries.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>

#include <deque>

namespace platform {
namespace {

// The Qt socket's signals become queued events: the owner's handlers may
// pump the event loop (a mail dialogue waits that way), which a handler
// run straight from readyRead must not do.
class QtStreamSocket final : public QObject, public StreamSocket {
public:
    // The constructor turns each socket signal into an event queued through Post. A plain
    // connection announces connected on TCP connect. An implicit-TLS connection stays silent until
    // its first encrypted signal. After StartTls, the encrypted signal is reported as encrypted.
    QtStreamSocket() {
        connect(&socket_, &QSslSocket::connected, this, [this] {
            // With implicit TLS the TCP connection alone is not yet usable, so connected waits for
            // the handshake below.
            if (!implicitTls_) Post([this] { if (events_.connected) events_.connected(); });
        });
        connect(&socket_, &QSslSocket::encrypted, this, [this] {
            // announced_ lets only the first handshake of an implicit-TLS connection count as
            // connected; every other encrypted signal reaches the owner as encrypted.
            if (implicitTls_ && !announced_) {
                announced_ = true;
                Post([this] { if (events_.connected) events_.connected(); });
            } else {
                Post([this] { if (events_.encrypted) events_.encrypted(); });
            }
        });
        connect(&socket_, &QSslSocket::readyRead, this, [this] {
            // The bytes are taken out of the socket here, inside the signal, and copied by value
            // into the queued event, so the event owns them whatever arrives before it runs.
            const QByteArray data = socket_.readAll();
            if (data.isEmpty()) return;
            std::string bytes(data.constData(), static_cast<std::size_t>(data.size()));
            Post([this, bytes] { if (events_.dataArrival) events_.dataArrival(bytes); });
        });
        connect(&socket_, &QSslSocket::disconnected, this, [this] {
            Post([this] { if (events_.closed) events_.closed(); });
        });
        connect(&socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError code) {
            // A peer that hangs up is a close, not a failure: every server
            // does it after QUIT.
            if (code == QAbstractSocket::RemoteHostClosedError) return;
            failed_ = true;
            Report(socket_.errorString().toStdString());
        });
        // Any certificate error ends the connection instead of being ignored; the message lists
        // each error as " text;" after the prefix.
        connect(&socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
            std::string text = "TLS certificate refused:";
            for (const QSslError& e : errors) text += " " + e.errorString().toStdString() + ";";
            failed_ = true;
            Report(text);
            socket_.abort();
        });
        connect(&socket_, &QSslSocket::bytesWritten, this, [this](qint64 bytes) {
            Post([this, bytes] { if (events_.sendProgress) events_.sendProgress(bytes); });
        });
    }

    void SetEvents(StreamSocketEvents events) override { events_ = std::move(events); }

    // failed_ outranks Qt's state. With implicit TLS, a TCP connection still waiting for its
    // handshake reads as Connecting, matching the delayed connected event. Lookup and other states
    // fall to Connecting.
    SocketState State() const override {
        if (failed_) return SocketState::Error;
        switch (socket_.state()) {
            case QAbstractSocket::UnconnectedState: return SocketState::Closed;
            case QAbstractSocket::ConnectedState:
                return implicitTls_ && !socket_.isEncrypted() ? SocketState::Connecting : SocketState::Connected;
            case QAbstractSocket::ClosingState: return SocketState::Closing;
            default: return SocketState::Connecting;
        }
    }

    // Each connection starts with failed_ and announced_ cleared, so an earlier error or handshake
    // does not carry over.
    void Connect(const std::string& host, int port, bool implicitTls) override {
        failed_ = false;
        announced_ = false;
        implicitTls_ = implicitTls;
        host_ = host;
        port_ = port;
        // The authorities trusted now, not those of when the socket was made.
        socket_.setSslConfiguration(QSslConfiguration::defaultConfiguration());
        if (implicitTls) socket_.connectToHostEncrypted(QString::fromStdString(host), static_cast<quint16>(port));
        else socket_.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    }

    // The handshake's end arrives as the encrypted event, because implicitTls_ is false on such a
    // connection.
    void StartTls() override { socket_.startClientEncryption(); }
    bool IsEncrypted() const override { return socket_.isEncrypted(); }
    std::string RemoteHost() const override { return host_; }
    int RemotePort() const override { return port_; }

    void SendData(const std::string& bytes) override {
        // Bytes given while not connected are dropped without any error event.
        if (socket_.state() != QAbstractSocket::ConnectedState) return;
        socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // Both queues count: bytes not yet encrypted and encrypted bytes not yet sent.
    std::int64_t BytesPending() const override { return socket_.bytesToWrite() + socket_.encryptedBytesToWrite(); }

    // Clearing failed_ makes State report Closed, not Error, after a deliberate close.
    void Close() override {
        failed_ = false;
        // The generation is raised after abort, so anything abort itself posts is dropped too.
        socket_.abort();
        // Events of the connection just closed are no longer of interest.
        ++generation_;
    }

private:
    void Report(const std::string& text) {
        Post([this, text] { if (events_.error) events_.error(text); });
    }

    // Every owner handler runs later from the event loop, never inside a Qt signal. The generation
    // captured at posting drops events that were queued before a Close. With this as the context
    // object, Qt drops the call if the socket object is gone.
    void Post(std::function<void()> event) {
        const unsigned generation = generation_;
        QMetaObject::invokeMethod(
            this, [this, generation, event = std::move(event)] { if (generation == generation_) event(); },
            Qt::QueuedConnection);
    }

    QSslSocket socket_;
    StreamSocketEvents events_;
    std::string host_;
    int port_ = 0;
    bool implicitTls_ = false;
    bool announced_ = false;
    bool failed_ = false;
    // Raised by each Close; compared by every queued event before it runs.
    unsigned generation_ = 0;
};

}  // namespace

}  // namespace platform

// The caller takes ownership of the object made with new.
platform::StreamSocket* QvNetworkMakeTcpSocket() { return new platform::QtStreamSocket(); }

// Adds the PEM file's certificates to the process default TLS configuration, which each later
// Connect copies. pemPath must not be null.
bool QvNetworkTrustAuthoritiesFrom(const std::string* pemPath) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> before = config.caCertificates();
    if (!config.addCaCertificates(QString::fromStdString(*pemPath), QSsl::Pem)) return false;
    QSslConfiguration::setDefaultConfiguration(config);
    // True only when the trusted list grew; a file that gave no new entry returns false even
    // though the default was set.
    return config.caCertificates().size() > before.size();
}
