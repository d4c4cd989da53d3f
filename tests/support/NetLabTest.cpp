// The private networks of the UDP tests: each host sees only its loopback
// and its end of the pair, so nothing a test sends reaches the machine's
// own network.
#include "tests/support/NetLab.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What a command says inside the host.
std::string Inside(qvtest::NetLab& lab, int host, const std::string& command) {
    std::string output;
    EXPECT_EQ(lab.Run(host, {"/bin/sh", "-c", QString::fromStdString("PATH=/usr/sbin:/usr/bin:/sbin:/bin; " + command)},
                      &output),
              0)
        << command << ": " << output;
    return output;
}

TEST(NetLab, HostsSeeOnlyTheirLoopbackAndThePairBetweenThem) {
    std::string why;
    auto lab = qvtest::NetLab::Make(2, why);
    if (!lab) GTEST_SKIP() << why;
    for (int host = 0; host < 2; ++host) {
        const std::string links = Inside(*lab, host, "ip -o link show");
        const std::string addresses = Inside(*lab, host, "ip -o -4 addr show");
        EXPECT_EQ(std::count(links.begin(), links.end(), '\n'), 2) << links;
        EXPECT_NE(links.find(": lo:"), std::string::npos) << links;
        EXPECT_NE(links.find(host == 0 ? ": qv0@" : ": qv1@"), std::string::npos) << links;
        EXPECT_NE(addresses.find("inet " + lab->Address(host) + "/24"), std::string::npos) << addresses;
    }
    EXPECT_EQ(lab->Address(0), "10.77.0.1");
    EXPECT_EQ(lab->Address(1), "10.77.0.2");
    // The default route goes over the pair.
    const std::string routes = Inside(*lab, 1, "cat /proc/net/route");
    EXPECT_NE(routes.find("qv1\t00000000"), std::string::npos) << routes;

    auto alone = qvtest::NetLab::Make(1, why);
    ASSERT_TRUE(alone) << why;
    const std::string links = Inside(*alone, 0, "ip -o link show");
    EXPECT_EQ(std::count(links.begin(), links.end(), '\n'), 1) << links;
    EXPECT_EQ(alone->Address(0), "127.0.0.1");
}

}  // namespace
