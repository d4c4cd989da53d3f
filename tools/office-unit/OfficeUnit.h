#pragma once
// A caller-ID unit for a day in the office: it keeps every call it sees,
// whether a PC listens or not, answers a PC's set-up, download and erase as
// its model does, and writes each call to its ledger as the call ends. The
// day drives it line by line on stdin (calls, the cable) and hears on
// stdout what the PC asked of it (README.md).
#include "tools/office-unit/EthernetWire.h"
#include "tools/office-unit/Ledger.h"
#include "tools/office-unit/PcCommandReader.h"
#include "tools/office-unit/SerialCable.h"
#include "tools/office-unit/UnitCall.h"
#include "tools/office-unit/UnitModels.h"
#include "tools/office-unit/UnitRecordForms.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace officeunit {

struct UnitOptions {
    int model = 3;
    bool ethernet = false;
    int lines = 2;
    std::string port;              // serial: the port's name
    std::string own = "10.77.0.2"; // Ethernet: the unit's address
    std::string to = "10.77.0.1";  // Ethernet: where it sends at power-up
    std::string ledger;
    std::string toggles = "cdoAEX";
    std::string modelReply = "2802";  // a Rochelle's answer to its model query
    int eraseMs = 300;
    // A unit that stops for a while in the middle of a download: after this
    // many of its records (-1: never), for pauseMs.
    int pauseAfter = -1;
    int pauseMs = 0;
};

class OfficeUnit {
public:
    explicit OfficeUnit(UnitOptions options);
    bool Open(std::string& whyNot);
    // Until "quit" or the end of stdin.
    int Run();

private:
    struct Due {
        long long at;
        std::function<void()> action;
    };

    // The day's lines.
    void OnControl(const std::string& line);
    void StartCall(const std::vector<std::string>& words, bool outgoing);
    void AnswerCall(const std::string& id);
    void EndCall(const std::string& id);
    UnitCall* CallNamed(const std::string& id);

    // The PC's commands (OfficeUnit_Pc.cpp).
    void OnPcCommand(const std::string& command);
    void OnWhozzCommand(const std::string& command);
    void OnCommaCommand(const std::string& command);
    void OnEthernetCommand(const std::string& command);
    void Toggle(char letter);
    void SendDownload();
    void EraseOnRequest();
    void Erase();

    void Send(const std::string& record);
    void Tell(const std::string& text);
    void After(long long ms, std::function<void()> action);
    void RunDue();
    int PollTimeout() const;
    void WatchPc();
    void ReadPc();
    bool ReadControl();

    UnitOptions options_;
    const UnitModel* model_ = nullptr;
    std::unique_ptr<SerialCable> cable_;
    std::unique_ptr<EthernetWire> wire_;
    PcCommandReader reader_;
    Ledger ledger_;
    std::map<std::string, UnitCall> underWay_;
    std::vector<UnitCall> kept_;
    std::vector<Due> due_;
    std::string control_;
    bool pcListening_ = false;
    bool quit_ = false;
    bool downloadAsked_ = false;   // "@" came: an "F" sends the memory
    int erasePhase_ = 0;           // Whozz: "Y" once asks, twice erases
    bool confirmAwaited_ = false;  // "OK" sent: the PC's "@" confirms
};

}  // namespace officeunit
