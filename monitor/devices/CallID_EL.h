#pragma once
// The Ethernet unit driver: Whozz Calling units (models 3, 4 and 5) on the
// office network, spoken to over one UDP socket on port 3520. Every command
// goes out as a broadcast and every unit and PC on the segment hears every
// datagram, so what arrives passes a chain of filters (the PC's own
// commands, header-only datagrams, other units, duplicates) before the
// Whozz Calling parser and the line state machine see the record. The same
// socket carries the phonebook notices between the PCs.
#include "monitor/devices/DriverWaits.h"
#include "monitor/devices/ErrorLogGate.h"
#include "monitor/devices/LineStateMachine.h"
#include "monitor/devices/RecordContext.h"
#include "monitor/devices/UnitDriver.h"
#include "platform/DatagramSocket.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace devices {

class CallID_EL final : public UnitDriver {
public:
    // The units' port, local and remote.
    static constexpr std::uint16_t kUnitPort = 3520;

    // lineCount sizes the per-line state for the driver's life; socket is
    // the UDP socket (the real one when none is given).
    explicit CallID_EL(int lineCount, std::unique_ptr<platform::DatagramSocket> socket = nullptr);
    ~CallID_EL() override;
    CallID_EL(const CallID_EL&) = delete;
    CallID_EL& operator=(const CallID_EL&) = delete;

    void SetEvents(DriverEvents* events) override;
    void SetHost(DriverHost* host) override;

    bool GettingBlocks() const override { return gettingBlocks_; }
    void SetGettingBlocks(bool on) override;
    const std::string& ExtraInit() const { return extraInit_; }
    void SetExtraInit(const std::string& toggles) override { extraInit_ = toggles; }
    bool IgnoreBlocked() const { return records_.IgnoreBlocked; }
    void SetIgnoreBlocked(bool on) override { records_.IgnoreBlocked = on; }
    void SetDebugHardware(bool on) override { debugHardware_ = on; }

    bool IsEthernet() const override { return true; }
    int Hardware() const { return hardware_; }
    void SetHardware(int model) override;
    const std::string& BoxName() const { return boxName_; }
    void SetBoxName(const std::string& caption) override { boxName_ = caption; }

    // Opens the socket, finds the unit, reads its properties and
    // initialises it; a unit that does not answer leaves the sticky status.
    void startc() override;
    // The clock first, then each toggle the unit lacks.
    void InitBox() override;
    // Asks for the stored calls and returns when they are in (CallLogs).
    void Download() override;
    void ClearMem() override;
    std::uint64_t UnseenCallEnds() const override { return lines_.UnseenCallEnds(); }
    std::uint64_t ErasesConfirmed() const override { return erasesConfirmed_; }
    void Block(const std::string& PhoneLine) override;
    void GetProperties(bool Display) override;
    std::string FixBadID(const std::string& PhoneLine, const std::string& strEvent);
    // "^^Id-" + the command, one datagram.
    void SendUnitCommand(const std::string& command) override;

    // Only datagrams of the unit UnitIDNum are taken.
    bool FilterUnits() const { return filterUnits_; }
    void SetFilterUnits(bool on) override { filterUnits_ = on; }
    const std::string& UnitIDNum() const { return unitIDNum_; }
    // Takes the command line's "unit=" argument: every "unit=" and the
    // blanks around the rest are removed.
    void SetUnitIDNum(const std::string& text) override;
    // A phonebook notice of another PC (a record holding "*/" whose sender
    // field is the address it came from) goes here.
    void SetPhonebookNotices(std::function<void(const std::string& record)> handler) {
        phonebookNotices_ = std::move(handler);
    }

    // One datagram to the units (the broadcast address, port 3520).
    void Send(const std::string& datagram) override;
    // The datagram event: one datagram as it came, with its sender.
    void ELSocket_DataArrival(const std::string& datagram, const std::string& sender);

    bool Erasing() const override { return erasing_; }
    bool Busy() const override { return waits_.Busy(); }
    bool Downloading() const { return downloading_; }
    bool UnitFound() const { return unitFound_; }
    bool ConfigReceived() const { return configReceived_; }
    const std::string& DestinationIP() const { return destinationIP_; }
    const std::string& DestinationMAC() const { return destinationMAC_; }
    const std::string& UnitIDHex() const { return unitIDHex_; }
    const std::string& UnitToggles() const { return unitToggles_; }
    // This PC's address as the socket sees it.
    std::string LocalIP() const { return socket_->LocalAddress(); }

    const LineStateMachine& lines() const { return lines_; }
    LineStateMachine& lines() { return lines_; }

private:
    // A download ends when the unit has sent nothing for this long.
    static constexpr int kDownloadQuietMs = 4000;
    // The unit announces 30 seconds for an erase; one that has not said
    // "OK" after twice that never will, and every record meanwhile would
    // be taken for its answer.
    static constexpr std::int64_t kEraseTimeoutMs = 60000;
    // The settings dialog stops listening for the block list after this;
    // a list it forgot to end must not swallow the calls that follow.
    static constexpr std::int64_t kBlockListMs = 3000;

    void OnReadyRead();
    void ReportDroppedDatagrams(std::uint64_t dropped, std::uint64_t sinceBound);
    void HandleDatagram(const std::string& datagram, const std::string& sender);
    void Debug(const std::string& text);
    bool PassesFilters(const std::string& datagram);
    bool IsRepeat(const std::string& datagram);
    void ConfigBox(const std::string& datagram, const std::string& sender);
    void TakeAddresses(const std::string& datagram);
    void Route(const std::string& record, const std::string& datagram, const std::string& sender);
    void TakeProperties(const std::string& record, const std::string& datagram, const std::string& sender);
    void AddBlockListPart(const std::string& record);
    void PhonebookNotice(const std::string& record, const std::string& sender);
    bool WatchErase(const std::string& record);
    void CollectDownload(const std::string& record);
    void EndDownloadIfQuiet();
    void SmartInit(const std::string& toggles);
    void ReportParseError(long long number, const std::string& description, const std::string& record);
    void Pause(int ms);

    std::unique_ptr<platform::DatagramSocket> socket_;
    LineStateMachine lines_;
    RecordContext records_;
    DriverEvents* events_;
    DriverHost* host_;
    DriverWaits waits_;
    // What the records make the parsers and the lines write to the error
    // log counts against the datagram's sender.
    GatedDriverHost gatedHost_;
    std::function<void(const std::string&)> phonebookNotices_;

    int hardware_ = 0;
    std::string boxName_;
    std::string extraInit_;
    bool debugHardware_ = false;
    bool filterUnits_ = false;
    std::string unitIDNum_;

    bool unitFound_ = false;
    bool waitingForProperties_ = false;
    bool showProperties_ = false;
    std::string unitToggles_;
    bool downloading_ = false;
    std::int64_t lastDownloadTick_ = 0;
    std::string downloadBuffer_;
    // Ends a download the unit resumed after the quiet had ended its own.
    std::unique_ptr<QTimer> lateDownload_;
    bool erasing_ = false;
    std::uint64_t erasesConfirmed_ = 0;
    std::int64_t erasingSince_ = 0;
    bool gettingBlocks_ = false;
    std::int64_t gettingBlocksSince_ = 0;
    std::string blockList_;
    std::string previousDatagram_;
    // The PC asked for the unit's memory: the first stored call that comes
    // answers it and is no repeat of the datagram before.
    bool downloadAnswerDue_ = false;
    std::string destinationIP_;
    std::string destinationMAC_;
    std::string unitIDHex_;
    bool configReceived_ = false;
};

}  // namespace devices
