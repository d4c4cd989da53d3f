// The LAN start, the sockets and the sending side; what arrives is handled
// in LanSharing_Arrival.cpp.
#include "monitor/devices/lan/LanSharing.h"

#include "common/Network.h"
#include "monitor/devices/lan/LanHost.h"
#include "monitor/devices/lan/NetMessage.h"
#include "monitor/devices/lan/SharePath.h"
#include "platform/Folders.h"
#include "platform/LocalAddress.h"
#include "platform/MessageBoxes.h"
#include "platform/PortMap.h"

namespace lan {
namespace {

// The error a port that cannot be bound stands for (another program holds
// it, or the system refuses it).
constexpr int kPortNotAvailable = 10049;
// The step of StartNet that opens the sockets.
constexpr int kOpenSocketsStep = 3;

}  // namespace

LanSharing::LanSharing(LanHost& host, SocketFactory makeSocket)
    : host_(host),
      makeSocket_(makeSocket ? std::move(makeSocket) : SocketFactory(platform::MakeUdpSocket)),
      boxes_([this](const std::string& source, const std::string& text) { LogUnshownBox(source, text); }) {}

LanSharing::~LanSharing() = default;

platform::DatagramSocket* LanSharing::Socket(int index) const { return index == 0 ? listen_.get() : send_.get(); }

void LanSharing::StartNetwork() {
    localIP_ = platform::LocalIPv4Address();
    if (host_.IsEthernet()) return;
    if (host_.NetServer() != 0) Network::ShareDataFolder();
    if (host_.NetServer() != 0 || host_.NetClient()) StartNet();
}

void LanSharing::StartNet() {
    Close();
    const LanRole role = RoleOf(host_.NetServer(), host_.NetClient(), false);
    ports_ = PortsOf(role);
    if (role == LanRole::None) return;
    sendHost_ = platform::BroadcastAddress();
    bool abort = false;
    OpenSocket(listen_, 0, ports_.in, ports_.out, abort);
    if (!abort) OpenSocket(send_, 1, ports_.out, ports_.in, abort);
    if (abort) return;
    if (host_.NetClient())
        Send(host_.SharePhonebook() || host_.ShareLogs() ? kind::kHelloSharing : kind::kHello);
    if (host_.NetServer() != 0) AnnounceServer();
}

// Binds the socket (made on first use), then sends the single blank every
// LAN socket opens with.
void LanSharing::OpenSocket(std::unique_ptr<platform::DatagramSocket>& socket, int index, std::uint16_t bindPort,
                            std::uint16_t sendPort, bool& abort) {
    if (!socket) {
        socket = makeSocket_();
        socket->SetReceiveHandler([this, index] { OnReadyRead(index); });
        // The server's calls a client never sees: the error log says how
        // many datagrams went, under the port's own few lines a minute.
        socket->SetDropHandler([this, index](std::uint64_t dropped, std::uint64_t sinceBound) {
            const std::uint16_t port = Socket(index)->LocalPort();
            LogFrom(devices::DroppedDatagramsSender(port), devices::DroppedDatagramsLine(port, dropped, sinceBound));
        });
    }
    for (std::string error; !socket->Bind(bindPort, error); error.clear()) {
        // Retry binds again; Abort ends the start; Ignore goes on without
        // this socket.
        const platform::Answer answer = ShowStartNetError(error);
        if (answer == platform::Answer::Retry) continue;
        abort = answer == platform::Answer::Abort;
        return;
    }
    socket->SendTo(" ", platform::BroadcastAddress(), sendPort);
}

platform::Answer LanSharing::ShowStartNetError(const std::string& description) const {
    const std::string text = "Error " + std::to_string(kPortNotAvailable) + ": " + description + "\r\n\r\n" +
                             "The error occured at line: " + std::to_string(kOpenSocketsStep) + "\r\n\r\n" +
                             "in fMain.StartNet.\r\n" +
                             "\r\nPort 12310 or Port 12311 not available\r\n"
                             "Check firewall settings or contact your SysAdmin.\r\n\r\n" +
                             "LocalPortIn = " + std::to_string(ports_.in) + "\r\n" +
                             "LocalPortOut = " + std::to_string(ports_.out) + "\r\n" +
                             "Network IP = " + localIP_ + "\r\n\r\n";
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical,
                             "Winsock UDP Error");
}

void LanSharing::SendSockData(const std::string& message) {
    if (host_.DebugNetwork()) host_.WriteNetLog("[tx] " + message);
    if (host_.IsEthernet()) {
        // The other PCs' Ethernet drivers hear the phonebook notices on the
        // units' port; nothing else of the LAN travels there.
        if (message.find("CLOSEDB") != std::string::npos || message.find("OPENDB") != std::string::npos)
            host_.SendThroughUnits(message);
        return;
    }
    if (send_ && send_->IsOpen() && send_->SendTo(message, sendHost_, ports_.in)) return;
    host_.WriteErrorLog("fMain.SendSockData: could not send to " + sendHost_ + ":" + std::to_string(ports_.in) +
                        ": " + message);
}

void LanSharing::Send(std::string_view kind, std::string_view payload) {
    SendSockData(Compose(kind, localIP_, payload));
}

void LanSharing::SayGoodbye() {
    Send(kind::kGoodbye);
    Close();
}

void LanSharing::Close() {
    if (listen_) listen_->Close();
    if (send_) send_->Close();
}

std::string LanSharing::PhonebookNetworkPath() const {
    const std::string data = host_.DataPath();
    return NetworkPathOf(platform::folders::ResolveCaseBlind(data, "contacts.dat"), data, host_.SharedAs());
}

void LanSharing::AnnounceServer() { Send(kind::kServer, PhonebookNetworkPath()); }

}  // namespace lan
