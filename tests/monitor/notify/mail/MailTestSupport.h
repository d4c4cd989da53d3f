#pragma once
// A mail client wired to a scripted server on a fake clock, with every
// event it raises kept for the test to read.
#include "monitor/notify/mail/clsSendMail.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedStreamSocket.h"

#include <memory>
#include <string>
#include <vector>

namespace mailtest {

struct Recorded {
    std::vector<std::string> statuses;
    std::vector<std::string> failures;
    std::vector<int> progress;
    int successes = 0;

    bool HasStatus(const std::string& text) const;
    // True when any status line or failure holds text.
    bool AnyHolds(const std::string& text) const;
};

void Record(mail::clsSendMail& client, Recorded& into);

// The system's clock with its wall time held at one moment: waits and
// ticks are real, while a message's date and identifiers stay those of
// the fixtures however long the dialogue takes.
class FixedWallClock final : public platform::Clock {
public:
    explicit FixedWallClock(const platform::LocalDateTime& now);
    ~FixedWallClock() override;
    platform::LocalDateTime Now() const override { return now_; }
    std::int64_t TickMs() const override { return system_.TickMs(); }
    void WaitPumping(int ms) override { system_.WaitPumping(ms); }
    void Sleep(int ms) override { system_.Sleep(ms); }

private:
    platform::Clock& system_;
    platform::LocalDateTime now_;
};

// A client talking to a scripted server. On a fake clock (time-outs pass
// at once), or, for whole messages compared with fixtures, on the fixed
// wall clock.
struct ScriptedClient {
    enum class Time { Fake, FixedWall };
    explicit ScriptedClient(Time time = Time::Fake);
    std::unique_ptr<platform::testing::FakeClock> clock;  // null on the fixed wall clock
    std::unique_ptr<FixedWallClock> wall;
    platform::testing::ScriptedStreamSocket* server = nullptr;
    std::unique_ptr<mail::clsSendMail> client;
    Recorded events;
};

// The fixed moment and identifiers of the golden messages.
platform::LocalDateTime StampTime();
void FixIdentifiers(mail::clsSendMail& client);
void FixStamp(mail::clsSendMail& client, platform::testing::FakeClock& clock);

// The plain dialogue of one message to one recipient; after DATA the
// server accepts and the client says goodbye.
void ScriptPlainSend(platform::testing::ScriptedStreamSocket& server, const std::string& from,
                     const std::vector<std::string>& recipients);

}  // namespace mailtest
