// The sockets, from the network part of the programs (NetworkEntries.h),
// opened with the first socket a program asks for (the mail client's: with
// its first connection).
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/Folders.h"
#include "platform/LocalAddress.h"
#include "platform/NetworkEntries.h"
#include "platform/SharedLibrary.h"
#include "platform/StreamSocket.h"

#include <QMetaObject>
#include <QObject>

namespace platform {
namespace {

std::int64_t ClockTickMs() { return clock().TickMs(); }

struct NetworkModule {
    SharedLibrary library{(folders::ProgramFolder() + "/" + kNetworkModuleFile).c_str()};
    QV_LIBRARY_FUNCTION(library, QvNetworkMakeUdpSocket);
    QV_LIBRARY_FUNCTION(library, QvNetworkMakeTcpSocket);
    QV_LIBRARY_FUNCTION(library, QvNetworkTrustAuthoritiesFrom);
};

// nullptr when the network part cannot be opened (it is not beside the
// program).
const NetworkModule* Network() { return LibraryFunctions<NetworkModule>(); }

std::string WhyNoNetwork() { return "The program's network part cannot be opened: " + LibraryFailure<NetworkModule>(); }

// What a program without its network part gets: a socket that fails with
// the reason, as a socket fails that the system refuses.
class UnopenedDatagramSocket final : public DatagramSocket {
public:
    bool Bind(std::uint16_t, std::string& error) override {
        error = WhyNoNetwork();
        return false;
    }
    void Close() override {}
    bool IsOpen() const override { return false; }
    std::uint16_t LocalPort() const override { return 0; }
    bool SendTo(std::string_view, const std::string&, std::uint16_t) override { return false; }
    bool Receive(Datagram&) override { return false; }
    std::string LocalAddress() const override { return LocalIPv4Address(); }
};

// The mail client's connection, made for the whole run when the main
// window loads; the real one, with the network part and TLS behind it
// (OpenSSL loaded and initialised), only for the first connection, which
// a run without e-mail alerts never makes.
class DeferredStreamSocket final : public QObject, public StreamSocket {
public:
    void SetEvents(StreamSocketEvents events) override {
        events_ = std::move(events);
        if (real_) real_->SetEvents(events_);
    }
    SocketState State() const override {
        if (real_) return real_->State();
        return failed_ ? SocketState::Error : SocketState::Closed;
    }
    void Connect(const std::string& host, int port, bool implicitTls) override {
        host_ = host;
        port_ = port;
        if (!real_) {
            if (const NetworkModule* network = Network()) real_.reset(network->QvNetworkMakeTcpSocket());
            if (real_) real_->SetEvents(events_);
        }
        if (real_) {
            real_->Connect(host, port, implicitTls);
            return;
        }
        failed_ = true;
        // Events come from the event loop, never from inside the call.
        QMetaObject::invokeMethod(
            this, [this] { if (failed_ && events_.error) events_.error(WhyNoNetwork()); }, Qt::QueuedConnection);
    }
    void StartTls() override {
        if (real_) real_->StartTls();
    }
    bool IsEncrypted() const override { return real_ && real_->IsEncrypted(); }
    std::string RemoteHost() const override { return real_ ? real_->RemoteHost() : host_; }
    int RemotePort() const override { return real_ ? real_->RemotePort() : port_; }
    void SendData(const std::string& bytes) override {
        if (real_) real_->SendData(bytes);
    }
    std::int64_t BytesPending() const override { return real_ ? real_->BytesPending() : 0; }
    void Close() override {
        failed_ = false;
        if (real_) real_->Close();
    }

private:
    std::unique_ptr<StreamSocket> real_;
    StreamSocketEvents events_;
    std::string host_;
    int port_ = 0;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<DatagramSocket> MakeUdpSocket() {
    const NetworkModule* network = Network();
    if (network == nullptr) return std::make_unique<UnopenedDatagramSocket>();
    return std::unique_ptr<DatagramSocket>(network->QvNetworkMakeUdpSocket(&LocalIPv4Address, &ClockTickMs));
}

std::unique_ptr<StreamSocket> MakeTcpSocket() { return std::make_unique<DeferredStreamSocket>(); }

bool TrustAuthoritiesFrom(const std::string& pemPath) {
    const NetworkModule* network = Network();
    return network != nullptr && network->QvNetworkTrustAuthoritiesFrom(&pemPath);
}

}  // namespace platform
