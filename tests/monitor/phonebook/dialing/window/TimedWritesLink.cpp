/*
 * Wraps a serial link it owns and forwards every call to it. Only Write adds work: it stamps the
 * time before and after handing the bytes to the wrapped link and appends the record to the list
 * that Writes exposes. The wrapped link's receive and lost events are raised again as this link's
 * own, so code holding the wrapper hears them.
 */
#include "tests/monitor/phonebook/dialing/window/TimedWritesLink.h"

#include <utility>

namespace dialing::testing {

TimedWritesLink::TimedWritesLink(std::unique_ptr<devices::SerialLink> link) : link_(std::move(link)) {
    // The lambdas capture this; link_ is owned here and destroyed with the wrapper, so the
    // handlers cannot outlive the object they call.
    link_->SetReceiveHandler([this] { NotifyReceived(); });
    link_->SetLostHandler([this](const std::string& why) { NotifyLost(why); });
}

devices::SerialOpenError TimedWritesLink::Open(int port, std::string& description) {
    return link_->Open(port, description);
}
void TimedWritesLink::Close() { link_->Close(); }
bool TimedWritesLink::IsOpen() const { return link_->IsOpen(); }
void TimedWritesLink::Configure(const devices::SerialSettings& settings) { link_->Configure(settings); }

// The link's write returns once the bytes are in the port.
void TimedWritesLink::Write(std::string_view bytes) {
    // begun is taken before the wrapped write and done after it, so done minus begun is how long
    // the write blocked.
    TimedWrite write{std::string(bytes), std::chrono::steady_clock::now(), {}};
    link_->Write(bytes);
    write.done = std::chrono::steady_clock::now();
    // Records are kept in call order, so the pause before a write is its begun minus the previous
    // record's done.
    writes_.push_back(std::move(write));
}

bool TimedWritesLink::ReadChar(char& c) { return link_->ReadChar(c); }
bool TimedWritesLink::HasInput() { return link_->HasInput(); }
void TimedWritesLink::ClearInput() { link_->ClearInput(); }
bool TimedWritesLink::DataTerminalReady() { return link_->DataTerminalReady(); }
void TimedWritesLink::SetDataTerminalReady(bool on) { link_->SetDataTerminalReady(on); }
std::int64_t TimedWritesLink::ArrivalTick() const { return link_->ArrivalTick(); }
std::string TimedWritesLink::DeviceAt(int port) const { return link_->DeviceAt(port); }
void TimedWritesLink::WatchPortName(int port, std::function<void()> changed) {
    link_->WatchPortName(port, std::move(changed));
}
void TimedWritesLink::StopWatchingPortName() { link_->StopWatchingPortName(); }

}  // namespace dialing::testing
