#include "tests/support/TestEnv.h"
#include "tests/wizard/TableProbe.h"
#include "wizard/DevicePortProbe.h"
#include "wizard/PortList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using wizard::PortState;
using Entries = std::vector<std::string>;

TEST(WizardPortList, EachStateHasItsEntryAndAbsentPortsAreLeftOut) {
    wizardtest::TableProbe probe({{1, PortState::Free},
                                  {2, PortState::Busy},
                                  {4, PortState::NoPermission},
                                  {9, PortState::Free}});
    EXPECT_EQ(wizard::GetPorts(probe),
              (Entries{"<none>", "1", "2 - Busy", "4 - No Permission", "9"}));
}

TEST(WizardPortList, NoPortsLeavesOnlyNone) {
    wizardtest::TableProbe probe;
    EXPECT_EQ(wizard::GetPorts(probe), Entries{"<none>"});
}

// A pseudo-terminal stands in for a serial port; its master end lives as
// long as the object.
class Pty {
public:
    Pty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        path_ = ::ptsname(master_);
    }
    ~Pty() {
        if (held_ >= 0) ::close(held_);
        ::close(master_);
    }
    const std::string& path() const { return path_; }
    // Another program opens the port and takes it for itself.
    void HoldExclusively() {
        held_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(held_, 0);
        ASSERT_EQ(::ioctl(held_, TIOCEXCL), 0);
    }

private:
    int master_ = -1;
    int held_ = -1;
    std::string path_;
};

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

    wizard::DevicePortProbe probe;
    EXPECT_EQ(wizard::GetPorts(probe), (Entries{"<none>", "2", "5 - Busy"}));
    // The probe left the free port as it found it: still free.
    EXPECT_EQ(probe.Probe(2), PortState::Free);
}

}  // namespace
