// The real UDP socket on the loopback address, on ports the system picks,
// so nothing else on the machine hears it.
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DatagramSocket, DatagramsGoAndComeWholeWithTheirSender) {
    auto a = platform::MakeUdpSocket();
    auto b = platform::MakeUdpSocket();
    std::string error;
    ASSERT_TRUE(a->Bind(0, error)) << error;
    ASSERT_TRUE(b->Bind(0, error)) << error;
    ASSERT_NE(b->LocalPort(), 0);
    std::vector<platform::Datagram> heard;
    b->SetReceiveHandler([&] {
        platform::Datagram d;
        while (b->Receive(d)) heard.push_back(d);
    });
    const std::string bytes("<U>\x0A\x00\x2C<S>\r\n$01 R", 16);
    ASSERT_TRUE(a->SendTo(bytes, "127.0.0.1", b->LocalPort()));
    ASSERT_TRUE(a->SendTo("second", "127.0.0.1", b->LocalPort()));
    platform::WaitPumpingUntil([&] { return heard.size() == 2; }, 5000);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].bytes, bytes);
    EXPECT_EQ(heard[0].sender, "127.0.0.1");
    EXPECT_EQ(heard[0].senderPort, a->LocalPort());
    EXPECT_EQ(heard[1].bytes, "second");
    EXPECT_FALSE(a->SendTo("x", "not an address", 1));
    b->Close();
    EXPECT_FALSE(b->IsOpen());
    EXPECT_EQ(b->LocalPort(), 0);
}

// A datagram read while the program was held up carries the tick it
// arrived at, not the one it was read at.
TEST(DatagramSocket, ADatagramReadLateCarriesTheTickItArrivedAt) {
    auto a = platform::MakeUdpSocket();
    auto b = platform::MakeUdpSocket();
    std::string error;
    ASSERT_TRUE(a->Bind(0, error)) << error;
    ASSERT_TRUE(b->Bind(0, error)) << error;
    std::vector<platform::Datagram> heard;
    std::int64_t readAt = 0;
    b->SetReceiveHandler([&] {
        platform::Datagram d;
        while (b->Receive(d)) heard.push_back(d);
        readAt = platform::clock().TickMs();
    });
    // No tick of this test is the clock's first, 0, which means "not known".
    platform::clock().Sleep(100);
    const std::int64_t before = platform::clock().TickMs();
    ASSERT_TRUE(a->SendTo("late", "127.0.0.1", b->LocalPort()));
    const std::int64_t sent = platform::clock().TickMs();
    constexpr int kHeldUpMs = 400;
    platform::clock().Sleep(kHeldUpMs);
    platform::WaitPumpingUntil([&] { return !heard.empty(); }, 5000);
    ASSERT_EQ(heard.size(), 1u);
    // The loopback queues it while it is sent; the two clocks read a few
    // milliseconds apart.
    EXPECT_GE(heard[0].arrivalTick, before - 20);
    EXPECT_LE(heard[0].arrivalTick, sent + 20);
    EXPECT_GE(readAt - heard[0].arrivalTick, kHeldUpMs - 20);
}

TEST(DatagramSocket, TwoSocketsShareOnePortAndTheAddressIsNotALoopbackOne) {
    auto a = platform::MakeUdpSocket();
    auto b = platform::MakeUdpSocket();
    std::string error;
    ASSERT_TRUE(a->Bind(0, error)) << error;
    EXPECT_TRUE(b->Bind(a->LocalPort(), error)) << error;
    const std::string local = a->LocalAddress();
    EXPECT_TRUE(local == "127.0.0.1" || local.rfind("127.", 0) != 0) << local;
}

}  // namespace
