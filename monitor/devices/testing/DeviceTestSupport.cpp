/*
 * Implements the test doubles. RecordingEvents turns each driver event into one text line in log
 * and also keeps the call starts and ends themselves. FakeSerialLink holds input in a deque that
 * the driver reads one character at a time. It keeps each written byte with the clock's tick and
 * calls the responder after each byte, so a test can feed replies. Receive runs the receive
 * notification at once, while ReceiveLater queues it on the Qt event loop, so it fires only when
 * events are pumped.
 */
#include "monitor/devices/testing/DeviceTestSupport.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace devtest {

void RecordingEvents::CallComplete(const devices::CallEnd& call) {
    log.push_back("Complete " + std::to_string(call.line) + " " + call.number + "|" + call.name + "|" +
                  call.time + "|" + call.callType + "|" + std::to_string(call.duration) + "|" +
                  (call.answered ? "-1" : "0") + "|" + call.rings + "|" + call.ivr);
    ends.push_back(call);
}

void RecordingEvents::CallReceived(const devices::CallStart& call) {
    log.push_back("Received " + std::to_string(call.line) + " " + call.number + "|" + call.name + "|" +
                  call.time + "|" + call.inOut);
    starts.push_back(call);
    // The handler runs after the start is logged and stored, so it already sees this call in
    // starts.
    if (onReceived) onReceived(call);
}

void RecordingEvents::RingDetected(int line, int rings) {
    log.push_back("Ring " + std::to_string(line) + " " + std::to_string(rings));
}

void RecordingEvents::StateChange(int line, devices::CallStateCode state) {
    log.push_back("State " + std::to_string(line) + " " + std::to_string(static_cast<int>(state)));
}

void RecordingEvents::CallLogs(const std::string& logArray) { callLogs.push_back(logArray); }

devices::SerialOpenError FakeSerialLink::Open(int port, std::string& description) {
    openedPort = port;
    // Each queued result serves one Open; once the deque is empty, every Open succeeds. A failing
    // result leaves open as it was.
    if (!openResults.empty()) {
        const devices::SerialOpenError result = openResults.front();
        openResults.pop_front();
        if (result != devices::SerialOpenError::None) {
            description = "The device is broken";
            return result;
        }
    }
    open = true;
    return devices::SerialOpenError::None;
}

void FakeSerialLink::Write(std::string_view bytes) {
    // Bytes written to a closed port are dropped: they are not kept, timed or answered.
    if (!open) return;
    for (char c : bytes) {
        written += c;
        writeTicks.push_back(platform::clock().TickMs());
        // The responder sees each byte only after the byte and its tick are recorded; bytes it
        // feeds land in input for the driver's next read.
        if (responder) responder(*this, c);
    }
}

bool FakeSerialLink::ReadChar(char& c) {
    if (!open || input.empty()) return false;
    c = input.front();
    input.pop_front();
    return true;
}

// An arrival of 0 means none is set, so the live tick is used.
std::int64_t FakeSerialLink::ArrivalTick() const { return arrival != 0 ? arrival : platform::clock().TickMs(); }

void FakeSerialLink::Receive(const std::string& bytes) {
    input.insert(input.end(), bytes.begin(), bytes.end());
    NotifyReceived();
}

void FakeSerialLink::ReceiveLater(const std::string& bytes) {
    input.insert(input.end(), bytes.begin(), bytes.end());
    std::weak_ptr<int> alive = alive_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive] {
            // alive_ dies with the link, so a notification queued for a destroyed link is skipped
            // rather than run on a dangling this.
            if (!alive.expired()) NotifyReceived();
        },
        Qt::QueuedConnection);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// One pass of the event loop lets queued boxes and ReceiveLater notifications run.
void ShowRaisedBoxes() { QCoreApplication::processEvents(); }

}  // namespace devtest
