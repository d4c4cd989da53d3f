#pragma once
// A caller-ID unit on a pseudo-terminal: answers the driver's commands as
// the model does, plays a script of calls and logs every byte it receives.
#include "tools/unit-sim/CallMemory.h"
#include "tools/unit-sim/Script.h"
#include "tools/unit-sim/UnitRecords.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace unitsim {

struct Options {
    int model = 4;
    int lines = 4;
    std::string script;     // file of script lines
    std::string log;        // received bytes, one per line
    std::string link;       // symlink made to the pty
    std::string toggles = "cdoAEXu";
    std::string modelReply = "2802";  // a Rochelle unit's answer to AT_C1
    std::string version = "V4.2";
    int eraseMs = 300;      // how long erasing takes before "OK"
    // Rochelle and YES: each command is echoed this long after it came,
    // until the unit has echoed ATE0; -1 for none.
    int echoMs = -1;
    bool silent = false;    // answers no command (scripted calls still play)
    bool exitAfterScript = false;
    // A download sends this many of the stored records, then the unit goes
    // away as an unplugged one does; -1 for a whole download.
    int unplugAfter = -1;
    // A serial download stops for pauseMs after its first pauseAfter
    // records (what the unit sends meanwhile waits behind the rest); -1
    // for none.
    int pauseAfter = -1;
    int pauseMs = 0;

    // Ethernet units on UDP instead of one unit on a pty.
    bool ethernet = false;
    std::vector<std::string> units;       // ids, six hexadecimal digits each
    std::string bind = "0.0.0.0";        // the units' address on this host
    int port = 3520;
    std::string to = "255.255.255.255";  // where the units send at start
    std::string broadcast = "255.255.255.255";  // what "every PC" means here
    std::string destMac = "FFFFFFFFFFFF";
    bool sendTwice = false;               // every call datagram goes twice
};

class UnitSimulator final : private ScriptTarget {
public:
    explicit UnitSimulator(Options options);
    ~UnitSimulator();

    // Opens the pty; prints its path as the first line of stdout.
    bool Open();
    // Runs until the script ends (with exitAfterScript) or a signal.
    int Run();

private:
    // What the script drives.
    void Pump(int timeoutMs) override;
    std::string& Received() override { return received_; }
    bool Stopping() const override { return StopRequested() || unplugged_; }
    void Play(const CallEvent& event) override;
    void Raw(const std::string& bytes) override { Send(bytes); }
    void Store(const std::string& record) override { memory_.StoreRecord(record); }
    bool StoreCall(const StoredCall& call) override;
    void AddToBlockList(const std::string& number) override { blockList_.push_back(number); }

    // Bytes go out in order: behind the echoes still due, when there are.
    void Send(const std::string& bytes);
    void SendRecord(const std::string& record) { Send(record + "\r\n"); }
    void Pause(int ms);
    // The stored records a download sends, or their first unplugAfter,
    // after which the unit is gone.
    void SendDownload(const std::vector<std::string>& records);
    void UnplugOnceRead();
    void Write(const std::string& bytes);
    void Echo(const std::string& command);
    void SendDueEchoes();
    void OnByte(unsigned char c);
    void OnCommaCommand(const std::string& command);
    void OnWhozzByte(char c);
    void SetToggle(char letter);
    void FinishEraseWhenDue();
    long long NowMs() const;

    Options options_;
    int master_ = -1;
    std::string slave_;
    bool unplugged_ = false;
    std::FILE* log_ = nullptr;
    std::chrono::steady_clock::time_point start_;
    std::string received_;   // since the last "wait"
    std::string command_;    // command being received
    bool echoing_ = false;
    std::deque<std::pair<long long, std::string>> due_;  // bytes and when they go out
    bool downloadArmed_ = false;
    int erasePhase_ = 0;
    long long eraseDoneAt_ = -1;  // when a running erase says "OK"
    CallMemory memory_;
    std::vector<std::string> blockList_;
    std::map<int, LineState> lines_;
};

}  // namespace unitsim
