// libFuzzer target: arbitrary datagrams through the Ethernet driver's
// filters, the Whozz Calling parser and the line state machine. The first
// byte picks the model (3, 4 or 5) and switches on driver states; then each
// datagram is one length byte and that many bytes.
#include "monitor/devices/CallID_EL.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeDatagramSocket.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "monitor/devices/testing/DeviceTestSupport.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::testing::FakeClock clock;
    static platform::testing::ScriptedMessageBoxes boxes;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    boxes.Clear();
    if (size < 1) return 0;
    const std::uint8_t flags = data[0];
    static constexpr int kModels[] = {3, 4, 5, 4};

    devtest::RecordingEvents events;
    devtest::RecordingHost host;
    auto fake = std::make_unique<platform::testing::FakeDatagramSocket>();
    platform::testing::FakeDatagramSocket* socket = fake.get();
    devices::CallID_EL driver((flags & 128) ? 96 : 4, std::move(fake));
    driver.SetEvents(&events);
    driver.SetHost(&host);
    driver.SetHardware(kModels[flags & 3]);
    driver.SetDebugHardware(flags & 4);
    driver.SetIgnoreBlocked(flags & 8);
    driver.SetPhonebookNotices([](const std::string&) {});
    if (flags & 16) {
        driver.SetFilterUnits(true);
        driver.SetUnitIDNum("unit=0a1b2c");
    }
    std::string error;
    socket->Bind(3520, error);
    // The unit is found first, so what follows is taken as its data.
    socket->Deliver(std::string("<U>\x0A\x1B\x2C<S>\x00\x20\x4A\x12\x34\x56$CALLID<I>\xC0\xA8\x01\x14<D>\xFF\xFF\xFF\xFF"
                                "<P>\x0D\xC0<C>\xFF\xFF\xFF\xFF\xFF\xFF<O>\r\n",
                                55));
    if (flags & 32) driver.SetGettingBlocks(true);
    if (flags & 64) driver.ClearMem();
    for (std::size_t at = 1; at < size;) {
        const std::size_t length = data[at++];
        const std::size_t take = length < size - at ? length : size - at;
        socket->Deliver(std::string(reinterpret_cast<const char*>(data) + at, take), "192.168.1.20");
        at += take;
    }
    // The boxes the datagrams raised are shown before the driver goes.
    QCoreApplication::processEvents();
    return 0;
}
