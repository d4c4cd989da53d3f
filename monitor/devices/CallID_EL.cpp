// Construction, configuration, the socket and the search for the unit of
// the Ethernet driver.
#include "monitor/devices/CallID_EL.h"

#include "monitor/devices/UnitPacket.h"
#include "monitor/devices/UnitTime.h"
#include "monitor/devices/WhozzRecord.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/PortMap.h"

#include <QTimer>

namespace devices {
namespace {

// How long the unit has to answer the search before the PC gives up on it.
constexpr int kFindUnitMs = 3000;
constexpr const char* kBroadcastIP = "255.255.255.255";
constexpr const char* kBroadcastMAC = "FFFFFFFFFFFF";

std::string WithoutBlanksAround(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

CallID_EL::CallID_EL(int lineCount, std::unique_ptr<platform::DatagramSocket> socket)
    : socket_(socket ? std::move(socket) : platform::MakeUdpSocket()),
      lines_(lineCount, LineStateMachine::Transport::Ethernet),
      records_(lines_),
      events_(&NoDriverEvents()),
      host_(&DefaultDriverHost()),
      waits_([this] { return host_->Ending(); }),
      lateDownload_(std::make_unique<QTimer>()) {
    records_.serial = false;
    lateDownload_->setInterval(100);
    QObject::connect(lateDownload_.get(), &QTimer::timeout, [this] { EndDownloadIfQuiet(); });
    SetHost(host_);
    // Anyone on the segment reaches this port.
    records_.boxes.ShowEachKindOnce([this](const std::string& text) {
        gatedHost_.WriteErrorLog("CallID_EL.ELSocket_DataArrival: a box raised again by a datagram is not shown: " +
                                 PrintableBytes(text) + "\r\n" + std::string(35, '-'));
    });
    records_.reportParseError = [this](long long number, const std::string& description,
                                       const std::string& record) {
        ReportParseError(number, description, record);
    };
    socket_->SetReceiveHandler([this] { OnReadyRead(); });
    socket_->SetDropHandler([this](std::uint64_t dropped, std::uint64_t sinceBound) {
        ReportDroppedDatagrams(dropped, sinceBound);
    });
}

CallID_EL::~CallID_EL() {
    socket_->SetReceiveHandler(nullptr);
    socket_->SetDropHandler(nullptr);
    if (socket_->IsOpen()) socket_->Close();
}

void CallID_EL::SetEvents(DriverEvents* events) {
    events_ = events ? events : &NoDriverEvents();
    lines_.SetEvents(events_);
}

void CallID_EL::SetHost(DriverHost* host) {
    host_ = host ? host : &DefaultDriverHost();
    gatedHost_.SetHost(host_);
    lines_.SetHost(&gatedHost_);
    records_.host = &gatedHost_;
}

void CallID_EL::SetHardware(int model) {
    hardware_ = model;
    lines_.SetModel(model);
}

void CallID_EL::SetGettingBlocks(bool on) {
    gettingBlocks_ = on;
    gettingBlocksSince_ = platform::clock().TickMs();
    blockList_.clear();
}

void CallID_EL::SetUnitIDNum(const std::string& text) {
    std::string id = text;
    for (std::size_t at; (at = id.find("unit=")) != std::string::npos;) id.erase(at, 5);
    unitIDNum_ = WithoutBlanksAround(id);
}

std::string CallID_EL::FixBadID(const std::string& PhoneLine, const std::string& strEvent) {
    return devices::FixBadID(records_, PhoneLine, strEvent);
}

// Calls the units sent that the system dropped are never seen; the error
// log says how many datagrams went, under the port's own few lines a minute.
void CallID_EL::ReportDroppedDatagrams(std::uint64_t dropped, std::uint64_t sinceBound) {
    gatedHost_.SetSender(DroppedDatagramsSender(kUnitPort));
    gatedHost_.WriteErrorLog(DroppedDatagramsLine(kUnitPort, dropped, sinceBound));
    gatedHost_.SetSender("");
}

void CallID_EL::Debug(const std::string& text) {
    if (debugHardware_) host_->WriteDeviceLog(text, true);
}

void CallID_EL::Pause(int ms) { waits_.Pause(ms); }

void CallID_EL::Send(const std::string& datagram) {
    socket_->SendTo(datagram, platform::BroadcastAddress(), kUnitPort);
}

void CallID_EL::SendUnitCommand(const std::string& command) { Send("^^Id-" + command); }

void CallID_EL::startc() {
    unitFound_ = false;
    // A datagram sent before the search leaves the socket on a port of the
    // system's choosing; the units answer to 3520.
    if (socket_->LocalPort() != kUnitPort) {
        std::string error;
        // Nothing can be heard then; the search below times out and the
        // status says the unit cannot be reached.
        if (!socket_->Bind(kUnitPort, error))
            host_->WriteErrorLog("UDP port " + std::to_string(kUnitPort) + " could not be opened: " + error +
                                 "\r\nin Class CallID_EL.startc.\r\n" + std::string(35, '-'));
    }
    Debug("Sending ^^IdX to get box IP and broadcast settings [Sub startc]");
    Send("^^IdX");
    Pause(60);
    Debug(std::string("Setup Completed ") + (unitFound_ ? "True" : "False"));
    if (!waits_.Until([this] { return unitFound_; }, kFindUnitMs)) {
        // The program ends: the unit is neither asked nor set up.
        if (waits_.Ending()) return;
        Debug("Timed out waiting for IdX");
        host_->ShowStatus("Can't Communicate With EL Box: Check EL IP Setting");
        // Datagrams of a unit that comes later are still taken.
        unitFound_ = true;
        return;
    }
    GetProperties(false);
    waits_.Pump();
    if (waits_.Ending()) return;
    InitBox();
}

void CallID_EL::TakeAddresses(const std::string& datagram) {
    destinationIP_ = Bin2IP(DestinationIPOf(datagram));
    destinationMAC_ = Bin2Hex(DestinationMACOf(datagram));
    configReceived_ = true;
}

// The unit's configuration reply: a unit that sends to one PC only is told
// to broadcast, so every PC of the office hears it.
void CallID_EL::ConfigBox(const std::string& datagram, const std::string& /*sender*/) {
    TakeAddresses(datagram);
    if (destinationIP_ != kBroadcastIP) {
        Send("^^IdDFFFFFFFF");
        Pause(60);
    }
    if (destinationMAC_ != kBroadcastMAC) Send("^^IdCFFFFFFFFFFFF");
    waits_.Pump();
    unitFound_ = true;
}

// A record that failed to parse fails again: whatever the answer, it is
// dropped.
void CallID_EL::ReportParseError(long long number, const std::string& description, const std::string& record) {
    const std::string text = "Error: " + std::to_string(number) + "\r\n"
                             "Description: " + description + "\r\n"
                             "Module Name: CallID_EL\r\n"
                             "Procedure Name: Proc_Whozz.\r\n"
                             "Line: 0\r\n"
                             "Date: " + ErrorDateTime(platform::clock().Now()) + "\r\n" + record + "\r\n"
                             "\r\n"
                             "Press Ctrl-C to copy this error to the clipboard and\r\n"
                             "press Ctrl-V to paste error into email for support.";
    records_.boxes.Show(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
}

}  // namespace devices
