// What arrives at the LAN sockets: the checks every datagram passes, then
// the handling of each kind of message.
#include "monitor/core/calls/CallLogFile.h"
#include "monitor/core/calls/TextFit.h"
#include "monitor/devices/LineCallState.h"
#include "monitor/devices/lan/LanHost.h"
#include "monitor/devices/lan/LanSharing.h"
#include "monitor/devices/lan/NetMessage.h"
#include "monitor/devices/lan/SharePath.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <strings.h>

namespace lan {
namespace {

constexpr std::size_t kLoggedBytes = 200;

bool OnlyBlanks(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A stranger's bytes in the error log: cut short, control characters shown
// as ".", so one datagram stays one readable line.
std::string Printable(const std::string& datagram) {
    const std::string shown = calls::MaskControls(datagram.substr(0, kLoggedBytes));
    return datagram.size() > kLoggedBytes ? shown + "..." : shown;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string NotSharedText(const std::string& dataFolder) {
    const char* lines[] = {"Quorvane needs to pass a shared phonebook path as requested by a client.",
                           "",
                           nullptr,
                           "",
                           "Click OK to open the folder properties dialog",
                           "",
                           "1) Uncheck Read Only on the General tab.",
                           "2) Click the Share tab.",
                           "3) Assign a share name.",
                           "4) Click the Apply button.",
                           "",
                           "Choose Apply Changes To This Folder, Subfolders And Files when asked",
                           "",
                           "When you are done restart Quorvane."};
    std::string text;
    for (const char* line : lines) text += (line != nullptr ? std::string(line) : dataFolder) + "\r\n";
    return text;
}

}  // namespace

void LanSharing::OnReadyRead(int index) {
    platform::Datagram datagram;
    for (platform::DatagramSocket* socket = Socket(index); socket != nullptr && socket->Receive(datagram);
         socket = Socket(index)) {
        if (host_.IsEthernet() || host_.Closing()) continue;
        // The blank each socket opens with, and this PC's own broadcasts.
        if (OnlyBlanks(datagram.bytes) || SenderField(datagram.bytes) == localIP_) continue;
        if (host_.DebugNetwork()) host_.WriteNetLog("[rx] " + datagram.bytes);
        // The listening socket hears this PC's own and the other clients'
        // broadcasts: nothing there is for this PC.
        if (index == 1) DataArrival(datagram.bytes, datagram.sender);
    }
}

void LanSharing::Drop(const std::string& datagram, const std::string& source, const std::string& why) {
    // Why quotes the datagram's fields as they came.
    LogFrom(source, "fMain.DataArrival: dropped a LAN message from " + source + ": " + calls::MaskControls(why) + ": " +
                        Printable(datagram));
}

void LanSharing::LogFrom(const std::string& source, const std::string& text) {
    for (const std::string& line : errorGate_.Admit(source, platform::clock().TickMs(), text)) host_.WriteErrorLog(line);
}

void LanSharing::LogUnshownBox(const std::string& source, const std::string& text) {
    LogFrom(source, "fMain.DataArrival: a box raised again by a LAN message from " + source +
                        " is not shown: " + Printable(text));
}

void LanSharing::DataArrival(const std::string& datagram, const std::string& source) {
    const DatagramBoxes::Scope boxes(boxes_, source);
    std::string why;
    const std::optional<NetMessage> message = ParseNetMessage(datagram, why);
    if (!message) {
        Drop(datagram, source, why);
        return;
    }
    if (message->sender != source) {
        Drop(datagram, source, "it names another sender (" + message->sender + ")");
        return;
    }
    const std::string& kind = message->kind;
    if (kind == kind::kReceived || kind == kind::kComplete || kind == kind::kLineState) {
        CallMessage(*message, datagram, source);
    } else if (kind == kind::kCloseDb || kind == kind::kOpenDb) {
        if (host_.NetClient() && host_.SharePhonebook()) host_.PhonebookNotice(kind);
    } else if (kind == kind::kGoodbye) {
        Goodbye(*message, datagram, source);
    } else if (kind == kind::kHelloSharing || kind == kind::kHello) {
        if (host_.NetServer() != 0) Hello(*message);
    } else if (kind == kind::kRoger) {
        if (host_.NetServer() != 0) host_.ShowStatus(" Network Server: Connected");
    } else if (kind == kind::kServer) {
        if (host_.NetClient()) ServerAnnounced(*message);
    }
}

void LanSharing::CallMessage(const NetMessage& message, const std::string& datagram, const std::string& source) {
    if (!host_.NetClient()) return;
    if (serverKnown_ && message.sender != serverAddress_) {
        Drop(datagram, source, "it is not from this PC's server " + serverAddress_);
        return;
    }
    std::string why;
    if (message.kind == kind::kReceived) {
        if (const auto call = ParseReceived(message, why)) {
            serverCalls_.Received(*call, platform::clock().TickMs(), host_.CallLogSize());
            host_.CallReceived(*call);
            return;
        }
    } else if (message.kind == kind::kComplete) {
        if (const auto call = ParseComplete(message, why)) {
            serverCalls_.Completed(call->line);
            host_.CallComplete(*call);
            return;
        }
    } else if (const auto state = ParseLineState(message, why)) {
        LineStateMessage(*state);
        return;
    }
    Drop(datagram, source, why);
}

// The server completes a call before it reports the line idle; a call it
// reports idle uncompleted is one it no longer knows.
void LanSharing::LineStateMessage(const LineState& state) {
    const std::int64_t now = platform::clock().TickMs();
    if (state.state == devices::kStateIdle) {
        if (const auto lost = serverCalls_.EndedByIdle(state.line, now)) host_.CallLost(lost->call, lost->logMark);
    } else {
        serverCalls_.StateChanged(state.line, state.state, now, host_.CallLogSize());
    }
    host_.CallStateChange(state.line, state.state);
}

void LanSharing::EndLostCalls() {
    for (const LostCall& lost : serverCalls_.EndAll(platform::clock().TickMs()))
        host_.CallLost(lost.call, lost.logMark);
}

void LanSharing::Goodbye(const NetMessage& message, const std::string& datagram, const std::string& source) {
    if (host_.NetClient()) {
        // Only the client's own server can make it forget the server.
        if (serverKnown_ && message.sender != serverAddress_) {
            Drop(datagram, source, "it is not from this PC's server " + serverAddress_);
            return;
        }
        // A server that leaves completes none of the calls it had under way.
        EndLostCalls();
        host_.ShowStatus(" Network Client: Offline");
        serverKnown_ = false;
    }
    if (host_.NetServer() != 0) {
        AnnounceServer();
        host_.ShowStatus(" Network Server: Connected");
    }
}

void LanSharing::Hello(const NetMessage& message) {
    const std::string data = host_.DataPath();
    const std::string path = PhonebookNetworkPath();
    if (!SameIgnoringCase(path, platform::folders::ResolveCaseBlind(data, "contacts.dat"))) {
        Send(kind::kServer, path);
        host_.ShowStatus(" Network Server: Connected");
        return;
    }
    // A client that asked for the shared phonebook is told why it gets no
    // answer; the others simply get none.
    if (message.kind != kind::kHelloSharing) return;
    if (platform::ShowBox(NotSharedText(data), platform::Buttons::OKCancel, platform::Icon::Information,
                          "The Phonebook Is Not In A Shared Folder.") == platform::Answer::OK)
        host_.ShowFolderProperties(data);
}

void LanSharing::ServerAnnounced(const NetMessage& message) {
    if (!serverKnown_) {
        serverAddress_ = message.sender;
        if (host_.ShareLogs() || host_.SharePhonebook()) ShareServerFiles(message);
    }
    // From now on this PC's messages go to its server alone.
    sendHost_ = serverAddress_;
    Send(kind::kWakingUp);
    serverKnown_ = true;
    Send(kind::kRoger);
    host_.ShowStatus(" Network Client: Connected");
}

// The server's phonebook and call log, in this PC's mount of its share.
void LanSharing::ShareServerFiles(const NetMessage& message) {
    const std::size_t pair = message.payload.find("\\\\");
    std::string why = "it names no network path";
    std::optional<std::string> phonebook;
    if (pair != std::string::npos)
        phonebook = MountedPath(message.payload.substr(pair), host_.ShareMount(), "contacts.dat", why);
    if (!phonebook) {
        if (pair != std::string::npos)
            LogFrom(message.sender, "fMain.DataArrival: the server's phonebook path " + Printable(message.payload) +
                                        " is not used: " + why);
        host_.StopSharing();
        host_.ShowStatus(" Cannot Connect To Remote Phonebook...");
        return;
    }
    if (host_.ShareLogs()) host_.UseCallLog(calls::ServerCallLogPath(*phonebook));
    if (host_.SharePhonebook()) {
        host_.ShowStatus(" Connecting To Remote Phonebook...");
        host_.UsePhonebook(*phonebook);
    }
}

}  // namespace lan
