/*
 * Keeps a UDP socket in memory. SendTo records each datagram with the current tick and lets an
 * optional responder react to it. Deliver queues an incoming datagram and notifies at once;
 * DeliverLater notifies on the next pump through a queued call. Receive takes datagrams in arrival
 * order, but only while bound.
 */
#include "platform/testing/FakeDatagramSocket.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform::testing {

bool FakeDatagramSocket::Bind(std::uint16_t port, std::string& error) {
    // A non-empty bindError makes Bind fail and leaves open and boundPort as they were.
    if (!bindError.empty()) {
        error = bindError;
        return false;
    }
    open = true;
    boundPort = port;
    return true;
}

bool FakeDatagramSocket::SendTo(std::string_view bytes, const std::string& host, std::uint16_t port) {
    sent.push_back({std::string(bytes), host, port, clock().TickMs()});
    // The responder may send or deliver again; it gets its own copy.
    const Sent last = sent.back();
    if (responder) responder(*this, last);
    return true;
}

bool FakeDatagramSocket::Receive(Datagram& datagram) {
    if (!open || incoming.empty()) return false;
    datagram = std::move(incoming.front());
    incoming.pop_front();
    return true;
}

void FakeDatagramSocket::Deliver(const std::string& bytes, const std::string& sender, std::int64_t arrivalTick) {
    // A socket that is not bound hears nothing.
    if (!open) return;
    incoming.push_back({bytes, sender, 3520, arrivalTick != 0 ? arrivalTick : platform::clock().TickMs()});
    NotifyReceived();
}

void FakeDatagramSocket::DeliverLater(const std::string& bytes, const std::string& sender) {
    if (!open) return;
    incoming.push_back({bytes, sender, 3520, platform::clock().TickMs()});
    // The queued call holds only a weak reference to alive_, which dies with the socket. A socket
    // destroyed before the pump is therefore never notified.
    std::weak_ptr<int> alive = alive_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive] {
            if (!alive.expired()) NotifyReceived();
        },
        Qt::QueuedConnection);
}

std::vector<std::string> FakeDatagramSocket::SentBytes() const {
    std::vector<std::string> bytes;
    for (const Sent& s : sent) bytes.push_back(s.bytes);
    return bytes;
}

}  // namespace platform::testing
