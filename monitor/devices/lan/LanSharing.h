#pragma once
// Calls shared between the office's PCs. With a serial unit, the PC that
// has it attached is the LAN server: it broadcasts every call, completion
// and line state, and its clients run them through their own pipelines. A
// client announces itself at its start and learns its server from the
// server's answer (or from the server's own announcement when the server
// starts later); from then on it speaks to that server alone and takes
// calls from nobody else. A client that shares the server's phonebook or
// call log opens them in its mount of the server's shared data folder.
//
// Two UDP sockets per PC, bound as the role's port table says; only what
// arrives at the send socket is handled (the listening one hears the PC's
// own broadcasts and the other clients). A datagram whose sender field is
// not the address it came from is a stranger's and is dropped; so is one
// that is malformed. Every drop is noted in the error log. A box a
// datagram raises is shown once a run; its repeats go to the error log.
// A call the server will not complete (it said goodbye, or it reported the
// line idle without completing it: it was ended and started again during
// the call) is completed by the client from what it heard.
#include "monitor/devices/ErrorLogGate.h"
#include "monitor/devices/lan/DatagramBoxes.h"
#include "monitor/devices/lan/LanRole.h"
#include "monitor/devices/lan/ServerCalls.h"
#include "platform/DatagramSocket.h"
#include "platform/MessageBoxes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lan {

class LanHost;
struct NetMessage;

class LanSharing {
public:
    using SocketFactory = std::function<std::unique_ptr<platform::DatagramSocket>()>;

    // makeSocket gives each LAN socket (the real UDP socket when empty).
    explicit LanSharing(LanHost& host, SocketFactory makeSocket = {});
    ~LanSharing();
    LanSharing(const LanSharing&) = delete;
    LanSharing& operator=(const LanSharing&) = delete;

    // The network start of the main window's load: this PC's address; on
    // a PC without an Ethernet unit the server's data folder is offered
    // for sharing and a server or client starts its sockets (StartNet). A
    // PC with an Ethernet unit opens no LAN socket: its caller starts the
    // unit.
    void StartNetwork();
    // (Re)opens both sockets for the role and announces this PC: a client
    // says HELLO, the server names its phonebook (SERVERXX). Also what the
    // settings dialog runs when it sets a LAN role.
    void StartNet();
    // Sends one message as composed by the caller. A PC with an Ethernet
    // unit sends only the phonebook notices, through the units' socket.
    void SendSockData(const std::string& message);
    // The message of this PC of that kind: "/*" + kind + " " + LocalIP +
    // "*/" + payload.
    void Send(std::string_view kind, std::string_view payload = {});
    // GOODBYEX, then both sockets closed.
    void SayGoodbye();
    // Closes both sockets; nothing is heard or sent after.
    void Close();

    const std::string& LocalIP() const { return localIP_; }
    const std::string& ServerAddress() const { return serverAddress_; }
    bool ServerKnown() const { return serverKnown_; }
    LanPorts Ports() const { return ports_; }
    // The sockets as bound (null until StartNet): 0 listening, 1 sending.
    platform::DatagramSocket* Socket(int index) const;

private:
    void OpenSocket(std::unique_ptr<platform::DatagramSocket>& socket, int index, std::uint16_t bindPort,
                    std::uint16_t sendPort, bool& abort);
    platform::Answer ShowStartNetError(const std::string& description) const;
    void OnReadyRead(int index);
    void DataArrival(const std::string& datagram, const std::string& source);
    void Drop(const std::string& datagram, const std::string& source, const std::string& why);
    // An error line about what source sent, through the sender's gate.
    void LogFrom(const std::string& source, const std::string& text);
    void LogUnshownBox(const std::string& source, const std::string& text);
    void CallMessage(const NetMessage& message, const std::string& datagram, const std::string& source);
    void LineStateMessage(const LineState& state);
    void EndLostCalls();
    void Goodbye(const NetMessage& message, const std::string& datagram, const std::string& source);
    void Hello(const NetMessage& message);
    void ServerAnnounced(const NetMessage& message);
    void ShareServerFiles(const NetMessage& message);
    void AnnounceServer();
    std::string PhonebookNetworkPath() const;

    LanHost& host_;
    SocketFactory makeSocket_;
    std::unique_ptr<platform::DatagramSocket> listen_;
    std::unique_ptr<platform::DatagramSocket> send_;
    LanPorts ports_;
    std::string localIP_;
    std::string sendHost_;  // the broadcast address until the server is known
    std::string serverAddress_;
    bool serverKnown_ = false;
    ServerCalls serverCalls_;
    devices::ErrorLogGate errorGate_;
    DatagramBoxes boxes_;
};

}  // namespace lan
