/*
 * Builds mail clients for tests that talk to a scripted socket at a fixed time with fixed
 * identifiers, and records every event they raise. ScriptedClient picks a FakeClock or a
 * FixedWallClock set to StampTime, gives the client a scripted socket while keeping a plain
 * pointer to it, then wires Record and FixIdentifiers so message texts repeat byte for byte.
 * ScriptPlainSend writes the server's half of a plain send for such clients.
 */
#include "tests/monitor/notify/mail/MailTestSupport.h"

#include <algorithm>

namespace mailtest {

// HasStatus wants a status equal to text, while AnyHolds accepts text anywhere inside a status or
// a failure.
bool Recorded::HasStatus(const std::string& text) const {
    return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
}

bool Recorded::AnyHolds(const std::string& text) const {
    for (const auto* list : {&statuses, &failures})
        for (const std::string& s : *list)
            if (s.find(text) != std::string::npos) return true;
    return false;
}

// Each handler captures into by reference, so into must outlive the client's use of these events.
void Record(mail::clsSendMail& client, Recorded& into) {
    client.Events.Status = [&into](const std::string& s) { into.statuses.push_back(s); };
    client.Events.SendFailed = [&into](const std::string& s) { into.failures.push_back(s); };
    client.Events.Progress = [&into](int p) { into.progress.push_back(p); };
    client.Events.SendSuccesful = [&into] { ++into.successes; };
}

// system_ is bound to platform::clock() before SetClock(this) runs in the body, so it is the clock
// installed until then, and ticks, waits and sleeps are passed on to it.
FixedWallClock::FixedWallClock(const platform::LocalDateTime& now) : system_(platform::clock()), now_(now) {
    platform::SetClock(this);
}

FixedWallClock::~FixedWallClock() { platform::SetClock(nullptr); }

ScriptedClient::ScriptedClient(Time time) {
    if (time == Time::Fake) {
        clock = std::make_unique<platform::testing::FakeClock>();
        clock->Set(StampTime());
    } else {
        wall = std::make_unique<FixedWallClock>(StampTime());
    }
    auto socket = std::make_unique<platform::testing::ScriptedStreamSocket>();
    // The pointer is taken before the move; from here on the client owns the socket.
    server = socket.get();
    client = std::make_unique<mail::clsSendMail>(std::move(socket));
    Record(*client, events);
    client->SMTPHostValidation(1);
    FixIdentifiers(*client);
}

platform::LocalDateTime StampTime() {
    platform::LocalDateTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 5;
    t.hour = 14;
    t.minute = 7;
    t.second = 3;
    t.millisecond = 250;
    t.dayOfWeek = 4;
    return t;
}

void FixIdentifiers(mail::clsSendMail& client) {
    // An offset of -300 minutes is five hours west of UTC.
    client.SetUtcOffsetMinutes(-300);
    client.SetRandomPartSource([] { return std::string("AbCdEfGhIjKlMnOpQrSt"); });
}

// Resetting the fake clock lets a test that has advanced it produce the golden stamp again.
void FixStamp(mail::clsSendMail& client, platform::testing::FakeClock& clock) {
    clock.Set(StampTime());
    FixIdentifiers(client);
}

void ScriptPlainSend(platform::testing::ScriptedStreamSocket& server, const std::string& from,
                     const std::vector<std::string>& recipients) {
    const std::size_t at = from.find('@');
    server.OnConnect("220 smtp.example.com ESMTP ready")
        .Expect("EHLO " + from.substr(at + 1), "250-smtp.example.com\r\n250-SIZE 10240000\r\n250 8BITMIME")
        .Expect("MAIL FROM: <" + from + ">", "250 2.1.0 Ok");
    // One RCPT TO per recipient, in the order given.
    for (const std::string& r : recipients) server.Expect("RCPT TO: <" + r + ">", "250 2.1.5 Ok");
    server.Expect("DATA", "354 End data with <CR><LF>.<CR><LF>")
        .Expect(".", "250 2.0.0 Ok: queued as 4F2A")
        .Expect("QUIT", "221 2.0.0 Bye");
}

}  // namespace mailtest
