// The dialer against the modem simulator on a pseudo-terminal: the bytes
// the modem receives and, on the real clock, their timing; the speed
// dialer and the phonebook window dialing through it.
#include "tests/monitor/phonebook/dialing/window/DialingFixture.h"

#include "monitor/phonebook/dialing/window/fDialer.h"
#include "tests/monitor/phonebook/dialing/window/SimulatedModem.h"
#include "tests/monitor/phonebook/dialing/window/TimedWritesLink.h"
#include "tools/demo/DemoPhonebook.h"

#include <QPushButton>
#include <gmock/gmock.h>

#include <chrono>

namespace dialing::testing {
namespace {

using ::testing::ElementsAre;

class ModemPtyTest : public DialingTest {
protected:
    void SetUp() override {
        DialingTest::SetUp();
        realModem_ = true;
    }
    qvtest::TempDir dir_;
};

TEST_F(ModemPtyTest, TheModemGetsTheDialAndTheHangUpWithTheirPauses) {
    platform::SetClock(nullptr);  // the real waits
    SimulatedModem modem(dir_.path(), 2);
    const TimedWritesLink* port = nullptr;
    makeModem_ = [&port] {
        auto link = std::make_unique<TimedWritesLink>(devices::MakeQtSerialLink());
        port = link.get();
        return link;
    };
    Load();
    const auto start = std::chrono::steady_clock::now();
    DialFromMainWindow("(555) 123-4567", "Petra Lindqvo");
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(modem.WaitFor("ATH0\r"));
    EXPECT_EQ(modem.ReceivedText(), "ATDT915551234567\r+++ATH0\r");
    EXPECT_GE(took, std::chrono::milliseconds(2250));
    // The box is answered at once: the escape follows after the quiet
    // quarter second, all three "+" in one write, the hang-up a second
    // later. The quiet the modem has between two writes is at least the
    // time from the first's bytes being in the port to the second's
    // handing over, and at most the time from handing over the first to
    // the second's bytes being in the port.
    ASSERT_NE(port, nullptr);
    const std::vector<TimedWrite>& writes = port->Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].bytes, "ATDT915551234567\r");
    EXPECT_EQ(writes[1].bytes, "+++");
    EXPECT_EQ(writes[2].bytes, "ATH0\r");
    using std::chrono::milliseconds;
    EXPECT_GE(writes[1].begun - writes[0].done, milliseconds(250));
    EXPECT_LT(writes[1].done - writes[0].begun, milliseconds(900));
    EXPECT_GE(writes[2].begun - writes[1].done, milliseconds(1000));
    EXPECT_LT(writes[2].done - writes[1].begun, milliseconds(1600));
    EXPECT_THAT(modem.Transcript(),
                ElementsAre("< ATDT915551234567", "< +++", "> OK (off hook)", "< ATH0", "> OK"));
    EXPECT_TRUE(boxes_.shown().size() == 1 && boxes_.shown()[0].text == "Pick up phone after modem dials.");
}

TEST_F(ModemPtyTest, TheSpeedDialerAndThePhonebookDialThroughTheModem) {
    SimulatedModem modem(dir_.path(), 2);
    qvtest::WriteFile(DataFolders::DataPath() + "/SpeedDB.dat", qvtest::DataFile("dialing/SpeedDB.dat"));
    std::string error;
    ASSERT_TRUE(demo::AddContact(DataFolders::DataPath() + "/contacts.dat",
                                 {{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone2", "6661234567"}}, error))
        << error;
    mainwindow::fMain& main = Load();
    OpenSpeedDialer(main).lDial[2]->click();
    ASSERT_TRUE(modem.WaitFor("ATH0\r"));
    EXPECT_EQ(modem.ReceivedText(), "ATDT95550100\r+++ATH0\r");

    phonebookwindow::OpenPhonebook(main);
    phonebookwindow::Phonebook* window = phonebookwindow::Phonebook::Current();
    ASSERT_NE(window, nullptr);
    window->iPhone_Click(1);
    ASSERT_TRUE(modem.WaitFor("ATDT916661234567\r+++ATH0\r"));
    EXPECT_EQ(modem.ReceivedText(), "ATDT95550100\r+++ATH0\rATDT916661234567\r+++ATH0\r");
    window->close();
}

TEST_F(ModemPtyTest, APortWithNoDeviceIsAFailedDial) {
    setenv("QUORVANE_COM2", (dir_ / "no-such-device").c_str(), 1);
    Load();
    DialFromMainWindow("5551234567", "Petra");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_THAT(boxes_.shown()[0].text, ::testing::HasSubstr("The modem port 2 does not exist."));
    EXPECT_FALSE(TheDialer().DialInProgress);
}

}  // namespace
}  // namespace dialing::testing
