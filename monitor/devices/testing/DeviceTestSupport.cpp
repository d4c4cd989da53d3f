#include "monitor/devices/testing/DeviceTestSupport.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace devtest {

void RecordingEvents::CallComplete(int& CoLine, std::string& PhoneNumber, std::string& CallerName,
                                   std::string& TimeOfCall, std::string& CallType,
                                   std::int32_t& Duration, int& ANSWERED, std::string& Rings,
                                   std::string& IVR) {
    log.push_back("Complete " + std::to_string(CoLine) + " " + PhoneNumber + "|" + CallerName +
                  "|" + TimeOfCall + "|" + CallType + "|" + std::to_string(Duration) + "|" +
                  std::to_string(ANSWERED) + "|" + Rings + "|" + IVR);
}

void RecordingEvents::CallReceived(int& CoLine, std::string& PhoneNumber, std::string& CallerName,
                                   std::string& TimeOfCall, std::string& InOut) {
    log.push_back("Received " + std::to_string(CoLine) + " " + PhoneNumber + "|" + CallerName +
                  "|" + TimeOfCall + "|" + InOut);
    if (onReceived) onReceived(TimeOfCall, CallerName);
}

void RecordingEvents::RingDetected(int& CoLine, int& Ringing) {
    log.push_back("Ring " + std::to_string(CoLine) + " " + std::to_string(Ringing));
}

void RecordingEvents::StateChange(int& CoLine, int& StateCode) {
    log.push_back("State " + std::to_string(CoLine) + " " + std::to_string(StateCode));
}

void RecordingEvents::CallLogs(std::string& LogArray) { callLogs.push_back(LogArray); }

devices::SerialOpenError FakeSerialLink::Open(int port, std::string& description) {
    openedPort = port;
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
    if (!open) return;
    for (char c : bytes) {
        written += c;
        writeTicks.push_back(platform::clock().TickMs());
        if (responder) responder(*this, c);
    }
}

bool FakeSerialLink::ReadChar(char& c) {
    if (!open || input.empty()) return false;
    c = input.front();
    input.pop_front();
    return true;
}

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
            if (!alive.expired()) NotifyReceived();
        },
        Qt::QueuedConnection);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

void ShowRaisedBoxes() { QCoreApplication::processEvents(); }

}  // namespace devtest
