/*
 * Builds unit datagrams and configuration replies, and gives the driver's tests two helpers.
 * FakeEthernetUnit hooks a fake socket so each command the PC sends reaches Hear, which queues the
 * unit's answers for later delivery. TickSchedule polls the clock on every event pump and runs
 * actions whose tick has come.
 */
#include "tests/monitor/devices/EthernetTestSupport.h"

#include "platform/Clock.h"

namespace devtest {

std::string Packet(const std::string& record, const std::string& id) {
    return "<U>" + id + "<S>" + kUnitMac + "$" + record + "\r\n";
}

std::string ConfigReply(bool directedIP, bool directedMAC, const std::string& id) {
    // An undirected reply fills the destination IP and MAC with 0xFF bytes, addressing all PCs.
    const std::string dest = directedIP ? std::string("\xC0\xA8\x01\x0A", 4) : std::string(4, '\xFF');
    const std::string mac = directedMAC ? std::string("\x00\x11\x22\x33\x44\x55", 6) : std::string(6, '\xFF');
    return "<U>" + id + "<S>" + kUnitMac + "$CALLID<I>" + std::string("\xC0\xA8\x01\x14", 4) + "<D>" + dest +
           "<P>" + std::string("\x0D\xC0", 2) + "<C>" + mac + "<O>\r\n";
}

FakeEthernetUnit::FakeEthernetUnit(platform::testing::FakeDatagramSocket& socket) : socket_(socket) {
    socket_.responder = [this](platform::testing::FakeDatagramSocket&,
                               const platform::testing::FakeDatagramSocket::Sent& sent) { Hear(sent.bytes); };
}

void FakeEthernetUnit::Hear(const std::string& command) {
    // The echo is queued before any answer, so the PC hears its own command first.
    if (echo) socket_.DeliverLater(command, socket_.localAddress);
    if (answers) {
        const auto say = [this](const std::string& record) { socket_.DeliverLater(Packet(record, id), kUnitAddress); };
        if (command == "^^IdX") {
            socket_.DeliverLater(ConfigReply(directedIP, directedMAC, id), kUnitAddress);
        } else if (command == "^^IdDFFFFFFFF") {
            directedIP = false;
        } else if (command == "^^IdCFFFFFFFFFFFF") {
            directedMAC = false;
        } else if (command == "^^Id-V") {
            say(properties);
        } else if (command == "^^Id-F\r") {
            for (const std::string& record : stored) say(record);
        } else if (command == "^^Id-Y") {
            // Erase takes two "^^Id-Y" commands: the first asks "Erase?", and the second clears
            // the stored records only if confirmsErase is set. Otherwise the phase keeps climbing
            // and no further reply comes.
            if (++erasePhase_ == 1) {
                say("Erase?");
            } else if (confirmsErase) {
                stored.clear();
                say("OK");
                erasePhase_ = 0;
            }
        }
    }
    if (onCommand) onCommand(command);
}

TickSchedule::TickSchedule() {
    timer_.setInterval(0);
    // The zero interval makes the timer fire on every event pump.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const std::int64_t now = platform::clock().TickMs();
        for (auto it = due_.begin(); it != due_.end();) {
            if (it->first > now) {
                ++it;
                continue;
            }
            auto action = std::move(it->second);
            it = due_.erase(it);
            action();
            // At most one action runs per pump, because an action that calls At could invalidate
            // the iterators.
            return;  // the action may have scheduled more
        }
    });
    timer_.start();
}

// Entries stay in insertion order, so actions due together run in that order, one per pump.
void TickSchedule::At(std::int64_t tick, std::function<void()> action) { due_.emplace_back(tick, std::move(action)); }

}  // namespace devtest
