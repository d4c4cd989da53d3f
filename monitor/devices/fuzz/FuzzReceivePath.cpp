// libFuzzer target: arbitrary bytes from the unit through the serial
// receive path, the model's parser and the line state machine. FUZZ_MODEL
// picks the record family; for the Whozz Calling family the first byte
// picks the model among 3, 4, 5 and 7. Bits of the second byte switch on
// the driver states that change how bytes are read.
#include "monitor/devices/CallID.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/devices/DeviceTestSupport.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::testing::FakeClock clock;
    static platform::testing::ScriptedMessageBoxes boxes;
    // The driver's timers need an event loop, as in the program.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    boxes.Clear();
    std::size_t used = 0;
    int model = FUZZ_MODEL;
    if (model == 0) {
        if (size < 1) return 0;
        static constexpr int kWhozz[] = {3, 4, 5, 7};
        model = kWhozz[data[0] % 4];
        used = 1;
    }
    std::uint8_t flags = 0;
    if (size > used) flags = data[used++];

    devtest::RecordingEvents events;
    devtest::RecordingHost host;
    auto link = std::make_unique<devtest::FakeSerialLink>();
    devtest::FakeSerialLink* port = link.get();
    devices::CallID driver(1 + (flags >> 5), std::move(link));
    driver.SetEvents(&events);
    driver.SetHost(&host);
    driver.SetHardware(model);
    driver.SetIgnoreBlocked(flags & 1);
    driver.SetDebugHardware(flags & 2);
    if (flags & 4) driver.SetGettingBlocks(true);
    if (flags & 8) driver.Download();
    if (flags & 16) driver.ClearMem();
    port->Receive(std::string(reinterpret_cast<const char*>(data) + used, size - used));
    return 0;
}
