#pragma once
// The serial unit driver: port handling, each model's initialisation, the
// assembly of received characters into records, their routing to the
// model's parser, downloads, erasing, blocking, properties and the capture
// of the unit's block list.
#include "monitor/devices/DriverWaits.h"
#include "monitor/devices/LineStateMachine.h"
#include "monitor/devices/RecordContext.h"
#include "monitor/devices/SerialLink.h"
#include "monitor/devices/UnitDriver.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QTimer;

namespace devices {

class CallID final : public UnitDriver {
public:
    // lineCount sizes the per-line state for the driver's life; link is the
    // port (the real serial port when none is given).
    explicit CallID(int lineCount, std::unique_ptr<SerialLink> link = nullptr);
    ~CallID() override;
    CallID(const CallID&) = delete;
    CallID& operator=(const CallID&) = delete;

    void SetEvents(DriverEvents* events) override;
    void SetHost(DriverHost* host) override;

    bool GettingBlocks() const override { return gettingBlocks_; }
    void SetGettingBlocks(bool on) override;
    const std::string& ExtraInit() const { return extraInit_; }
    void SetExtraInit(const std::string& toggles) override { extraInit_ = toggles; }
    bool IgnoreBlocked() const { return records_.IgnoreBlocked; }
    void SetIgnoreBlocked(bool on) override { records_.IgnoreBlocked = on; }
    void SetDebugHardware(bool on) override { debugHardware_ = on; }
    bool DebugHardware() const { return debugHardware_; }

    bool IsEthernet() const override { return false; }
    int Hardware() const { return hardware_; }
    void SetHardware(int model) override;
    const std::string& BoxName() const { return boxName_; }
    void SetBoxName(const std::string& caption) override { boxName_ = caption; }
    // Stored only; nothing uses it.
    int BaudRate() const { return baudRate_; }
    void SetBaudRate(int baud) { baudRate_ = baud; }
    // A Rochelle unit answered its model query with "2802".
    bool Is2802() const override { return is2802_; }
    void SetIs2802(bool on) { is2802_ = on; }

    void InitBox() override;
    void Download() override;
    void ClearMem() override;
    std::uint64_t UnseenCallEnds() const override { return lines_.UnseenCallEnds(); }
    std::uint64_t ErasesConfirmed() const override { return erasesConfirmed_; }
    // From the erase command until the unit says "OK", gives up or goes away.
    bool Erasing() const override { return erasing_; }
    void Block(const std::string& PhoneLine) override;
    void GetProperties(bool Display) override;
    std::string FixBadID(const std::string& PhoneLine, const std::string& strEvent);
    void SendUnitCommand(const std::string& command) override;

    // Closes, selects and reopens the port (boxes on failure).
    void CommPort(int port) override;
    bool PortOpen() const override { return link_->IsOpen(); }
    bool Busy() const override { return waits_.Busy(); }
    bool LookingForUnit() const override;
    void startc() override;
    void stopc() override;
    void endc() override;

    // The receive event: every waiting character, one at a time.
    void CommCtl_OnComm();
    // Routes one record (and empties the caller's text). A failure is
    // logged and asked about: Retry routes the record again.
    void Proc_InStr(std::string& record);

    // The first panel while the unit is away from its port.
    static constexpr const char* kUnitLost = " Comm Port Lost: Check The Caller ID Unit";

    const LineStateMachine& lines() const { return lines_; }
    LineStateMachine& lines() { return lines_; }

private:
    // A download ends when the unit has sent nothing for this long.
    static constexpr int kDownloadQuietMs = 700;
    // How long a download waits for a Rochelle unit's answer to the model
    // query that the initialisation sent.
    static constexpr int kModelReplyMs = 2000;
    // The unit announces 30 seconds for an erase; one that has not said
    // "OK" after twice that never will.
    static constexpr std::int64_t kEraseTimeoutMs = 60000;
    // How often the name of a unit that went away is looked at, besides
    // the watch on its folder (a look costs one stat of the name).
    static constexpr int kLookForUnitMs = 500;
    // How long a device found at the port's name has to answer as the unit.
    static constexpr int kUnitAnswerMs = 3000;

    bool OpenPort();
    void OnPortLost(const std::string& why);
    void CarryCallsInProgress();
    void WatchForUnit();
    void StopLookingForUnit();
    void LookForUnit();
    bool TakeBackUnit();
    void HoldWhileAsking(const std::string& record);
    void RouteArrived(const std::string& record, std::int64_t tick);
    void HandleChar(char c);
    void CaptureBlockListChar(char c);
    void FinishBlockList();
    bool TakeEraseReply();
    void GiveUpErase();
    void CollectDownload(const std::string& record);
    void EndDownloadIfQuiet();
    std::int64_t DownloadQuietLeftMs() const;
    void EndDownload();
    void FinishDownload();
    void Route(const std::string& record);
    std::string ErrorReport(const std::string& number, const std::string& description, const std::string& procedure,
                            const std::string& record) const;
    void ReportRoutingError(const std::exception& error, const std::string& record, std::int64_t tick);
    void TakeProperties(const std::string& reply);
    void SmartInit(const std::string& toggles);
    void SendTogglesAndClock(const std::string& toggles);
    std::string WhozzToggles() const;
    bool WaitForProperties(int ms);
    void WritePaced(const std::string& text, int msAfterEach);
    void Write(const std::string& text);
    bool IsEcho(const std::string& record) const;

    std::unique_ptr<SerialLink> link_;
    LineStateMachine lines_;
    RecordContext records_;
    DriverEvents* events_;
    DriverHost* host_;
    DriverWaits waits_;

    int hardware_ = 0;
    int port_ = 0;
    int baudRate_ = 0;
    std::string boxName_;
    std::string extraInit_;
    bool debugHardware_ = false;
    bool is2802_ = false;
    bool awaitingModel_ = false;  // a Rochelle unit's model reply is due
    // The last commands written to a Rochelle or YES unit, without their
    // CR: such a unit echoes its commands until ATE0 reaches it, and an
    // echo is no answer.
    std::deque<std::string> sentCommands_;

    std::string lineBuffer_;
    std::string blockListBuffer_;
    bool gettingBlocks_ = false;
    std::int64_t gettingBlocksSince_ = 0;
    bool waitingForProperties_ = false;
    bool showProperties_ = false;
    std::string unitToggles_;
    bool downloading_ = false;
    bool erasing_ = false;
    std::uint64_t erasesConfirmed_ = 0;
    bool commaErasePending_ = false;  // a Rochelle or YES unit's "OK" is due
    std::int64_t erasingSince_ = 0;
    std::string downloadBuffer_;
    std::int64_t lastStoredTick_ = 0;  // the download's start or its last stored call
    std::int64_t lastCharTick_ = 0;
    // Ends a download the unit never answers: the receive path only looks
    // for the unit's silence after a character arrived.
    std::unique_ptr<QTimer> downloadQuiet_;
    // Looks for a unit that went away to come back on its port.
    std::unique_ptr<QTimer> reopenLost_;
    // The unit's answer to its properties query: a device found at the
    // port's name after a loss is taken for the unit when it answers so.
    std::string unitAnswer_;
    // The device at the port's name that did not answer so; it is asked
    // again only once something else is there.
    std::string refusedDevice_;
    bool takingBack_ = false;
    // While a device found at the port's name is asked whether it is the
    // unit, its records wait here with the ticks they arrived at.
    bool askingDevice_ = false;
    std::vector<std::pair<std::string, std::int64_t>> heldRecords_;
    std::int64_t charTick_ = 0;  // when the character being handled arrived
};

}  // namespace devices
