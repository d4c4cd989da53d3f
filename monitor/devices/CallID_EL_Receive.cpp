// The Ethernet driver's datagram handler: the filters every datagram passes,
// then the routing of its record (properties, block list, phonebook notice,
// erase handshake, download, or a call for the Whozz Calling parser).
#include "monitor/devices/CallID_EL.h"

#include "monitor/devices/PropertiesBox.h"
#include "monitor/devices/RecordFields.h"
#include "monitor/devices/StoredRecordForm.h"
#include "monitor/devices/UnitPacket.h"
#include "monitor/devices/WhozzRecord.h"
#include "monitor/devices/lan/NetMessage.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QTimer>

#include <exception>
#include <optional>

namespace devices {
namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return LowerCase(a) == LowerCase(b);
}

// The sender field of the LAN message the record holds.
std::string NoticeSender(const std::string& record) {
    const std::size_t start = record.find("/*");
    return start == std::string::npos ? "" : lan::SenderField(std::string_view(record).substr(start));
}

// Wholly a PC's phonebook notice: the whole datagram is the record the
// router reads, and that is a LAN message closing or opening the
// phonebook. A "/*...*/" in front of a "$" would let the record after it
// pass as a call.
bool IsPcNotice(const std::string& datagram) {
    if (RecordOf(datagram) != datagram) return false;
    std::string why;
    const std::optional<lan::NetMessage> message = lan::ParseNetMessage(datagram, why);
    return message && (message->kind == lan::kind::kCloseDb || message->kind == lan::kind::kOpenDb);
}

}  // namespace

void CallID_EL::OnReadyRead() {
    platform::Datagram datagram;
    while (socket_->Receive(datagram)) {
        // A call lasts from its first datagram's arrival to its last's,
        // however long they waited to be read.
        const LineStateMachine::ArrivalScope arrived(lines_, datagram.arrivalTick);
        ELSocket_DataArrival(datagram.bytes, datagram.sender);
    }
}

void CallID_EL::ELSocket_DataArrival(const std::string& datagram, const std::string& sender) {
    const RecordBoxes::Handling handling(records_.boxes);
    gatedHost_.SetSender(sender.empty() ? "an unknown sender" : sender);
    HandleDatagram(datagram, sender);
    gatedHost_.SetSender("");
}

void CallID_EL::HandleDatagram(const std::string& datagram, const std::string& sender) {
    // A step that fails skips the datagram; the next one is handled anew.
    try {
        if (debugHardware_) host_->WriteDeviceLog("[" + sender + "] " + FormatPacket(datagram), false);
        if (!PassesFilters(datagram)) return;
        if (Contains(ReplaceAll(datagram, "\r", ""), "CALLID")) {
            host_->ShowStatus("Found EL Box");
            ConfigBox(datagram, sender);
            return;
        }
        if (datagram.size() == 90 && waitingForProperties_) {
            TakeAddresses(datagram);
            return;
        }
        if (!unitFound_) return;
        if (IsRepeat(datagram)) {
            if (debugHardware_) host_->WriteErrorLog("Duplicate Record " + datagram);
            return;
        }
        Route(RecordOf(datagram), datagram, sender);
    } catch (const std::exception&) {
    }
}

bool CallID_EL::PassesFilters(const std::string& datagram) {
    if (datagram.size() > kLongestUnitDatagram) {
        Debug("Dropped a datagram of " + std::to_string(datagram.size()) + " bytes [Sub ELSocket_DataArrival]");
        return false;
    }
    const bool addresses = Contains(datagram, "CALLID") || datagram.size() == 90;
    const std::string cut = CutShortField(datagram, addresses);
    if (!cut.empty()) {
        Debug("Dropped a datagram whose " + cut + " field is cut short [Sub ELSocket_DataArrival]");
        return false;
    }
    // The PC's own commands and those of the other PCs come back too.
    if (Contains(datagram, "^^Id")) return false;
    if (IsHeaderOnly(datagram)) return false;
    if (!filterUnits_) return true;
    // Without a unit id only the PCs' own notices pass: a record without
    // one could come from any unit or stranger on the segment.
    if (!Contains(datagram, "<U>")) return IsPcNotice(datagram);
    return EqualIgnoringCase(Bin2Hex(UnitIdOf(datagram)), unitIDNum_);
}

// Units may send a datagram twice. An awaited reply is taken even when it
// equals the last datagram: the unit answers a second properties or
// block-list request the same way, and a unit that keeps one call sends
// the same datagram at every read of its memory (the read that confirms a
// download before the erase among them). The PCs' notices are no unit's
// data: they are never taken for a repeat, and a stranger's copy of one
// cannot make the real one look like a repeat.
bool CallID_EL::IsRepeat(const std::string& datagram) {
    if (!Contains(datagram, "<U>")) return false;
    const bool readAnswer = downloadAnswerDue_ && IsStoredCallRecord(hardware_, RecordOf(datagram));
    if (readAnswer) downloadAnswerDue_ = false;
    const bool repeat =
        datagram == previousDatagram_ && !readAnswer && !waitingForProperties_ && !gettingBlocks_;
    previousDatagram_ = datagram;
    return repeat;
}

void CallID_EL::Route(const std::string& record, const std::string& datagram, const std::string& sender) {
    // The unit's calls go on while it is asked and set up: a call record is
    // no answer, and the only thing taken while it is set up.
    if (records_.Initialising && !IsWhozzCallRecord(record)) return;
    if (waitingForProperties_ && !IsWhozzCallRecord(record)) {
        TakeProperties(record, datagram, sender);
        return;
    }
    if (gettingBlocks_ && platform::clock().TickMs() - gettingBlocksSince_ < kBlockListMs) {
        AddBlockListPart(record);
        return;
    }
    if (Contains(record, "*/")) {
        PhonebookNotice(record, sender);
        return;
    }
    if (erasing_ && WatchErase(record)) return;
    // The unit reports live calls while it sends its stored ones; only the
    // stored ones belong to the download and hold it open.
    if (IsStoredCallRecord(hardware_, record)) {
        // A unit that paused in its download longer than the quiet that
        // ended it sends the rest of its calls afterwards: they are a
        // download of their own, ended by the same quiet, never live calls.
        if (!downloading_) {
            downloading_ = true;
            downloadBuffer_.clear();
            lateDownload_->start();
        }
        lastDownloadTick_ = platform::clock().TickMs();
        CollectDownload(record);
        return;
    }
    Proc_Whozz(records_, record);
}

void CallID_EL::TakeProperties(const std::string& record, const std::string& datagram,
                               const std::string& sender) {
    std::vector<std::string_view> words;
    SplitFields(record, ' ', words);
    unitToggles_ = words.size() > 1 ? std::string(words[1]) : "";
    unitIDHex_ = Bin2Hex(UnitIdOf(datagram));
    waitingForProperties_ = false;
    if (!showProperties_) return;
    showProperties_ = false;
    EthernetProperties properties;
    properties.reply = record;
    properties.toggles = unitToggles_;
    properties.unitIDHex = unitIDHex_;
    properties.unitAddress = sender;
    properties.localAddress = LocalIP();
    properties.configReceived = configReceived_;
    properties.destinationIP = destinationIP_;
    properties.destinationMAC = destinationMAC_;
    properties.lineCount = lines_.lineCount();
    properties.model = hardware_;
    records_.boxes.ShowAsked({PropertiesTitle(ReplaceAll(boxName_, "ZodirIdiz", "Ethernet Link")),
                              EthernetPropertiesText(properties), platform::Buttons::OK,
                              platform::Icon::Information, 0});
}

void CallID_EL::AddBlockListPart(const std::string& record) {
    std::string part = ReplaceAll(record, "\r\n", "");
    part = ReplaceAll(part, "P", "Private");
    part = ReplaceAll(part, "O", "Out Of Area");
    blockList_ += part + "\r\n";
    host_->SetBlockListText(blockList_);
}

// Another PC closes the shared phonebook around its maintenance and opens
// it again after. A notice whose sender field is not the address it came
// from is a stranger's and closes nothing.
void CallID_EL::PhonebookNotice(const std::string& record, const std::string& sender) {
    if (NoticeSender(record) != sender) {
        Debug("Dropped a phonebook notice from " + sender + " naming another sender [Sub ELSocket_DataArrival]");
        return;
    }
    if (phonebookNotices_) phonebookNotices_(record);
}

// True when the record was the unit's part of the erase handshake. The
// unit goes on reporting calls while it erases, and a unit that never
// confirms must not cost them.
bool CallID_EL::WatchErase(const std::string& record) {
    if (platform::clock().TickMs() - erasingSince_ >= kEraseTimeoutMs) {
        erasing_ = false;
        host_->ResetMousePointer();
        host_->ShowStatus("Monitoring Calls");
        return false;
    }
    const std::string_view reply = TrimBlanks(record);
    if (reply == "Erase?") {
        Send("^^Id-Y");
        host_->ShowStatus("Erasing Memory - Please Wait 30 seconds");
        return true;
    }
    if (reply != "OK") return false;
    erasing_ = false;
    ++erasesConfirmed_;
    Send("^^Id-@");
    host_->ResetMousePointer();
    host_->ShowStatus("Monitoring Calls");
    return true;
}

}  // namespace devices
