// libFuzzer target: arbitrary bytes from the unit through the serial
// receive path, the model's parser and the line state machine, mixed with
// the driver's commands, the clock moving on and the waits, so the
// properties reply, the end of a download and the erase give-up are
// driven by the input too. FUZZ_MODEL picks the record family; for the
// Whozz Calling family the first byte picks the model among 3, 4, 5 and 7.
// The next byte sets the line count and the driver's switches; the rest is
// a program of steps, each an operation byte and its operands:
//   op % 8 = 0  n, then n bytes that arrive from the unit now
//            1  n, then n bytes that arrive at the next pumping of events
//            2  k: the clock moves on by k * 250 ms (erase and block-list
//               time-outs lie at 60 s and 3 s)
//            3  k: a wait of k ms that handles events, as the driver's
//               own waits do
//            4  n, then n bytes: the unit answers the properties query
//               with them; op bit 3 asks for the properties box
//            5  download stored calls
//            6  erase the unit's memory
//            7  op bit 3 initialises the unit (it answers its "V" with
//               what step 4 last gave), bit 4 toggles the block-list
//               capture
#include "monitor/devices/CallID.h"
#include "platform/EventPump.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "monitor/devices/testing/DeviceTestSupport.h"

#include <QCoreApplication>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return Empty() ? 0 : data_[at_++]; }
    std::string Bytes(std::size_t n) {
        n = std::min(n, size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_) + at_, n);
        at_ += n;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

constexpr int kMaxSteps = 64;
// A command that waits for the unit's reply pumps events some hundred
// times before it gives up; a few per input keep the fuzzer fast.
constexpr int kMaxWaitingCommands = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::testing::FakeClock clock;
    static platform::testing::ScriptedMessageBoxes boxes;
    // The driver's timers need an event loop, as in the program.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    boxes.Clear();
    Input in(data, size);
    int model = FUZZ_MODEL;
    if (model == 0) {
        if (in.Empty()) return 0;
        static constexpr int kWhozz[] = {3, 4, 5, 7};
        model = kWhozz[in.Byte() % 4];
    }
    const std::uint8_t setup = in.Byte();

    devtest::RecordingEvents events;
    devtest::RecordingHost host;
    auto link = std::make_unique<devtest::FakeSerialLink>();
    devtest::FakeSerialLink* port = link.get();
    std::string reply;
    port->responder = [&reply](devtest::FakeSerialLink& unit, char written) {
        if (written == 'V' && !reply.empty()) unit.ReceiveLater(reply);
    };
    devices::CallID driver(1 + (setup >> 5), std::move(link));
    driver.SetEvents(&events);
    driver.SetHost(&host);
    driver.SetHardware(model);
    driver.SetIgnoreBlocked(setup & 1);
    driver.SetDebugHardware(setup & 2);

    int waiting = 0;
    for (int step = 0; step < kMaxSteps && !in.Empty(); ++step) {
        const std::uint8_t op = in.Byte();
        switch (op % 8) {
        case 0: port->Receive(in.Bytes(in.Byte())); break;
        case 1: port->ReceiveLater(in.Bytes(in.Byte())); break;
        case 2: clock.Advance(250LL * in.Byte()); break;
        case 3: clock.WaitPumping(in.Byte()); break;
        case 4:
            reply = in.Bytes(in.Byte());
            if (waiting++ < kMaxWaitingCommands) driver.GetProperties(op & 8);
            break;
        case 5: driver.Download(); break;
        case 6: driver.ClearMem(); break;
        default:
            if ((op & 8) && waiting++ < kMaxWaitingCommands) driver.InitBox();
            if (op & 16) driver.SetGettingBlocks(!driver.GettingBlocks());
            break;
        }
    }
    // Whatever is still queued arrives before the driver goes.
    platform::PumpPendingMessages();
    return 0;
}
