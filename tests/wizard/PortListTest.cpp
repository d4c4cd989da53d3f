#include "tests/support/PseudoTerminal.h"
#include "tests/support/TestEnv.h"
#include "platform/testing/TableProbe.h"
#include "platform/DevicePortProbe.h"
#include "wizard/PortList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using platform::PortState;
using Entries = std::vector<std::string>;

// Each entry names its port's device, as the port map gives it.
TEST(WizardPortList, EachStateHasItsEntryAndAbsentPortsAreLeftOut) {
    platform::testing::TableProbe probe({{1, PortState::Free},
                                  {2, PortState::Busy},
                                  {4, PortState::NoPermission},
                                  {9, PortState::Free}});
    EXPECT_EQ(wizard::GetPorts(probe),
              (Entries{"<none>", "1 - /dev/ttyS0", "2 - /dev/ttyS1 - Busy", "4 - /dev/ttyS3 - No Permission",
                       "9 - /dev/ttyS8"}));
}

TEST(WizardPortList, AMappedDeviceIsNamedAsTheFileSystemNamesIt) {
    ::setenv("QUORVANE_COM2", "/dev/serial/by-id/usb-Ger\xC3\xA4t", 1);
    platform::testing::TableProbe probe({{2, PortState::Free}});
    EXPECT_EQ(wizard::GetPorts(probe), (Entries{"<none>", "2 - /dev/serial/by-id/usb-Ger\xE4t"}));
    ::unsetenv("QUORVANE_COM2");
}

TEST(WizardPortList, NoPortsLeavesOnlyNone) {
    platform::testing::TableProbe probe;
    EXPECT_EQ(wizard::GetPorts(probe), Entries{"<none>"});
}

using qvtest::Pty;

// Points COM1 to COM9 at devices of the test's own, missing ones by default.
class WizardPortDevices : public ::testing::Test {
protected:
    WizardPortDevices() {
        for (int n = 1; n <= 9; ++n) Map(n, folder_ / "missing");
    }
    ~WizardPortDevices() override {
        for (int n = 1; n <= 9; ++n) ::unsetenv(("QUORVANE_COM" + std::to_string(n)).c_str());
    }
    void Map(int port, const std::string& device) {
        ::setenv(("QUORVANE_COM" + std::to_string(port)).c_str(), device.c_str(), 1);
    }
    qvtest::TempDir folder_;
};

TEST_F(WizardPortDevices, PseudoTerminalsAreListedAndAnExclusiveHoldIsBusy) {
    Pty free, held;
    held.HoldExclusively();
    Map(2, free.path());
    Map(5, held.path());
    // A plain file in the port map is no serial port.
    qvtest::WriteFile(folder_ / "notaport", "x");
    Map(7, folder_ / "notaport");

    platform::DevicePortProbe probe;
    EXPECT_EQ(wizard::GetPorts(probe), (Entries{"<none>", "2 - " + free.path(), "5 - " + held.path() + " - Busy"}));
    // The probe left the free port as it found it: still free.
    EXPECT_EQ(probe.Probe(2), PortState::Free);
}

}  // namespace
