#pragma once
// Ethernet caller-ID units on UDP: each with its own id, all on one socket,
// answering the PC's "^^Id" broadcasts as a unit does and playing a script
// of calls as datagrams (the layout is in README.md).
#include "tools/unit-sim/Script.h"
#include "tools/unit-sim/UnitRecords.h"
#include "tools/unit-sim/UnitSimulator.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace unitsim {

struct EthernetUnit {
    std::string id;       // three bytes
    std::string mac;      // six bytes
    std::string toggles;
    std::string destIP;   // four bytes
    std::string destMAC;  // six bytes
    CallMemory memory{0};
    std::vector<std::string> blockList;
    int erasePhase = 0;
    long long eraseDoneAt = -1;  // when a running erase says "OK"
    std::map<int, LineState> lines;
};

class EthernetSimulator final : private ScriptTarget {
public:
    explicit EthernetSimulator(Options options);
    ~EthernetSimulator() override;

    // Binds the socket; prints "udp <address>:<port>" as the first line.
    bool Open();
    int Run();

private:
    void Pump(int timeoutMs) override;
    std::string& Received() override { return received_; }
    bool Stopping() const override { return StopRequested(); }
    void Play(const CallEvent& event) override;
    void Raw(const std::string& bytes) override { SendTo(bytes, Destination(Current())); }
    void Store(const std::string& record) override { Current().memory.StoreRecord(record); }
    bool StoreCall(const StoredCall& call) override;
    void AddToBlockList(const std::string& number) override { Current().blockList.push_back(number); }
    bool SelectUnit(const std::string& id) override;

    EthernetUnit& Current() { return units_[current_]; }
    std::string Destination(const EthernetUnit& unit) const;
    void SendTo(const std::string& bytes, const std::string& address);
    void Say(EthernetUnit& unit, const std::string& record);
    void OnDatagram(const std::string& bytes);
    void OnCommand(EthernetUnit& unit, const std::string& command);
    void FinishErasesWhenDue();
    long long NextEraseInMs() const;
    std::string ConfigReply(const EthernetUnit& unit) const;
    long long NowMs() const;

    Options options_;
    int socket_ = -1;
    std::FILE* log_ = nullptr;
    std::chrono::steady_clock::time_point start_;
    std::string ownAddress_;  // four bytes: what the units report as theirs
    std::string received_;
    std::vector<EthernetUnit> units_;
    std::size_t current_ = 0;
};

}  // namespace unitsim
