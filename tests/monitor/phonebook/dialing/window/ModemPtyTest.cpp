// The dialer against the modem simulator on a pseudo-terminal: the bytes
// the modem receives and, on the real clock, their timing; the speed
// dialer and the phonebook window dialing through it.
#include "tests/monitor/phonebook/dialing/window/DialingFixture.h"

#include "monitor/phonebook/dialing/window/fDialer.h"
#include "tests/monitor/phonebook/dialing/window/SimulatedModem.h"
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

long long FirstAt(const std::vector<std::pair<long long, char>>& bytes, const std::string& text) {
    std::string all;
    for (const auto& b : bytes) all += b.second;
    const auto at = all.find(text);
    return at == std::string::npos ? -1 : bytes[at].first;
}

TEST_F(ModemPtyTest, TheModemGetsTheDialAndTheHangUpWithTheirPauses) {
    platform::SetClock(nullptr);  // the real waits
    SimulatedModem modem(dir_.path(), 2);
    Load();
    const auto start = std::chrono::steady_clock::now();
    DialFromMainWindow("(555) 123-4567", "Petra Lindqvo");
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(modem.WaitFor("ATH0\r"));
    EXPECT_EQ(modem.ReceivedText(), "ATDT915551234567\r+++ATH0\r");
    EXPECT_GE(took, std::chrono::milliseconds(2250));
    const auto bytes = modem.Received();
    const long long dialEnd = FirstAt(bytes, "\r+");
    const long long escape = FirstAt(bytes, "+++");
    const long long lastPlus = FirstAt(bytes, "+A");
    const long long hangUp = FirstAt(bytes, "ATH0");
    // The box is answered at once: the escape follows after the quiet
    // quarter second, all three "+" together, the hang-up a second later.
    EXPECT_GE(escape - dialEnd, 240);
    EXPECT_LT(escape - dialEnd, 900);
    EXPECT_LE(lastPlus - escape, 50);
    EXPECT_GE(hangUp - lastPlus, 990);
    EXPECT_LT(hangUp - lastPlus, 1600);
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
