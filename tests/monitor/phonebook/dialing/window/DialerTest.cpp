// The modem dialer on a modem port in memory: the dial command, the box,
// the hang-up with its fixed waits and DTR pulse, and the dials that end
// without dialing.
#include "tests/monitor/phonebook/dialing/window/DialingFixture.h"

#include "monitor/mainwindow/LcdView.h"
#include "monitor/phonebook/dialing/window/AreaDial.h"
#include "tools/demo/DemoPhonebook.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>

namespace dialing::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(DialingTest, DialsThroughTheModemThenHangsUp) {
    Load();
    const std::int64_t start = clock_.TickMs();
    DialFromMainWindow("(555) 123-4567", "  Petra Lindqvo ");
    ASSERT_NE(modem_, nullptr);
    EXPECT_EQ(modem_->openedPort, 2);
    EXPECT_EQ(modem_->settings.baud, 9600);
    EXPECT_FALSE(modem_->settings.rtsFlow);
    EXPECT_THAT(modem_->events,
                ElementsAre("ATDT915551234567\r", "+++", "ATH0\r", "DTR on", "DTR off", "DTR on", "close"));
    // The escape 250 ms after the box, the hang-up 1000 ms after it, and
    // 1000 ms more before the port closes.
    const std::string& written = modem_->written;
    const auto at = [&](const char* text) { return modem_->writeTicks[written.find(text)] - start; };
    EXPECT_EQ(at("ATDT"), 0);
    EXPECT_EQ(at("+++"), 250);
    EXPECT_EQ(at("ATH0"), 1250);
    EXPECT_EQ(clock_.TickMs() - start, 2250);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].title, "Dialing Petra Lindqvo 5551234567");
    EXPECT_EQ(boxes_.shown()[0].text, "Pick up phone after modem dials.");
    EXPECT_EQ(boxes_.shown()[0].icon, platform::Icon::Information);
    EXPECT_EQ(boxes_.shown()[0].owner, main_.get());
    EXPECT_FALSE(TheDialer().DialInProgress);
}

// Tests make many windows in one process: each dials on the services its
// own wiring gave it, though another window was wired after it.
TEST_F(DialingTest, EachWiringsWindowDialsOnItsOwnServices) {
    mainwindow::fMainSeams first = Wired();
    mainwindow::fMainSeams other;
    bool otherModemOpened = false;
    DialingServices otherServices;
    otherServices.CreateModemLink = [&otherModemOpened] {
        otherModemOpened = true;
        return std::make_unique<FakeModemLink>();
    };
    InstallDialing(other, phonebookwindow::InstallPhonebook(other), std::move(otherServices));
    Load(std::move(first));
    const mainwindow::fMain second(ini_, std::move(other));

    DialFromMainWindow("(555) 123-4567", "Petra Lindqvo");
    EXPECT_FALSE(otherModemOpened);
    ASSERT_NE(modem_, nullptr);
    EXPECT_EQ(modem_->written, "ATDT915551234567\r+++ATH0\r");
}

TEST_F(DialingTest, APortThatDoesNotOpenIsAFailedDial) {
    openResults_ = {devices::SerialOpenError::InUse};
    Load();
    DialFromMainWindow("5551234567", "Petra");
    ASSERT_NE(modem_, nullptr);
    EXPECT_TRUE(modem_->written.empty());
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].title, "Dialing Petra 5551234567");
    EXPECT_THAT(boxes_.shown()[0].text, HasSubstr("The modem port 2 is in use by another program."));
    EXPECT_EQ(boxes_.shown()[0].icon, platform::Icon::Critical);
    EXPECT_FALSE(TheDialer().DialInProgress);

    // The next dial opens the port again and dials.
    boxes_.Clear();
    DialFromMainWindow("5551234567", "Petra");
    EXPECT_EQ(modem_->written, "ATDT915551234567\r+++ATH0\r");
}

TEST_F(DialingTest, WithoutAModemOrADialingPortTheMainWindowDoesNotDial) {
    for (const auto& [key, value] : {std::pair{"ModemInstalled", "0"}, std::pair{"DialPort", "0"}}) {
        qvtest::WriteFile(ini_, qvtest::DataFile("dialing/Quorvane-dialing.ini"));
        Set("Ports", key, value);
        main_.reset();
        Load();
        DialFromMainWindow("5551234567", "Petra");
        EXPECT_EQ(modem_, nullptr) << key;
        EXPECT_TRUE(boxes_.shown().empty()) << key;
        EXPECT_FALSE(TheDialer().DialInProgress) << key;
    }
    // The dialer itself, asked all the same: a failed dial that says why.
    TheDialer().DialInProgress = true;
    TheDialer().DialThis(main_.get(), "5551234567", "Petra", false);
    EXPECT_EQ(modem_, nullptr);
    EXPECT_THAT(BoxTitles(), ElementsAre("Dialing Petra 5551234567|No modem port is set."));
    EXPECT_FALSE(TheDialer().DialInProgress);
}

TEST_F(DialingTest, TheLcdHandsetDialsTheCallShown) {
    Load();
    mainwindow::LcdView& lcd = *main_->Controls().pLCD;
    main_->ShowLcdIdle();
    lcd.iHandset->click();
    lcd.SetTexts("Unknown Name", "PRIVATE", "10:00 AM", "Line 1");
    lcd.iHandset->click();
    EXPECT_EQ(modem_, nullptr);
    EXPECT_TRUE(boxes_.shown().empty());
    lcd.SetTexts("Acme, Inc.", "(555) 123-4567", "10:00 AM", "Line 1");
    lcd.iHandset->click();
    ASSERT_NE(modem_, nullptr);
    EXPECT_EQ(modem_->written, "ATDT915551234567\r+++ATH0\r");
    EXPECT_THAT(BoxTitles(), ElementsAre("Dialing Acme, Inc. 5551234567|Pick up phone after modem dials."));
}

// The list shows "Private" where a unit sends "PRIVATE": the handset never
// takes the modem off hook for a number without digits, whatever its case.
TEST_F(DialingTest, NoNumberWithoutDigitsIsDialed) {
    Load();
    mainwindow::LcdView& lcd = *main_->Controls().pLCD;
    for (const char* shown : {"Private", "private", "PRIVATE", "Unknown", "Out of Area", "-"}) {
        lcd.SetTexts("Private Caller", shown, "10:00 AM", "Line 1");
        lcd.iHandset->click();
        EXPECT_EQ(modem_, nullptr) << shown;
    }
    // Asked all the same, the dialer sends nothing either.
    TheDialer().DialInProgress = true;
    TheDialer().DialThis(main_.get(), "Private", "Private Caller", false);
    TheDialer().DialThis(main_.get(), "( ) -", "Private Caller", true);
    EXPECT_EQ(modem_, nullptr);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_FALSE(TheDialer().DialInProgress);
}

TEST_F(DialingTest, RefusesWhileAPageHoldsTheModem) {
    paging_ = true;
    Load();
    DialFromMainWindow("5551234567", "Petra");
    EXPECT_EQ(modem_, nullptr);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].icon, platform::Icon::Information);
    EXPECT_THAT(boxes_.shown()[0].text, HasSubstr("sending a page"));
    EXPECT_FALSE(TheDialer().DialInProgress);
}

TEST_F(DialingTest, TheDialFormatChoiceDecidesOrCancelsWithoutTouchingTheModem) {
    Set("Caller ID", "UseAreaCode", "1");
    Set("Caller ID", "AreaCode1", "555");
    formatAnswer_ = "abort";
    Load();
    DialFromMainWindow("(555) 123-4567", "Petra");
    EXPECT_THAT(asked_, ElementsAre("5551234567"));
    EXPECT_EQ(modem_, nullptr);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_FALSE(TheDialer().DialInProgress);

    formatAnswer_ = "123-4567";
    main_.reset();
    Load();
    DialFromMainWindow("(555) 123-4567", "Petra");
    ASSERT_NE(modem_, nullptr);
    EXPECT_EQ(modem_->written, "ATDT91234567\r+++ATH0\r");
    EXPECT_THAT(BoxTitles(), ElementsAre("Dialing Petra 123-4567|Pick up phone after modem dials."));
}

TEST_F(DialingTest, ALearnedRuleDialsTenDigitsWithoutAsking) {
    Set("Caller ID", "UseAreaCode", "1");
    Set("Caller ID", "AreaCode2", "555");
    qvtest::WriteFile(DataFolders::DataPath() + "/areacodes.dat", "555,123\r\n");
    formatAnswer_ = "abort";
    Load();
    DialFromMainWindow("555-123-4567", "Petra");
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(modem_->written, "ATDT95551234567\r+++ATH0\r");
}

// The real window, answered while it waits: the exchange ticked, seven
// digits pressed; the rule is learned and the next dial does not ask.
TEST_F(DialingTest, TheChoiceWindowDialsAndLearns) {
    Set("Caller ID", "UseAreaCode", "1");
    Set("Caller ID", "AreaCode1", "555");
    Load();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<AreaDial*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        shown = true;
        window->Check1->click();
        window->dialBtn[2]->click();
    });
    DialFromMainWindow("5551234567", "Petra");
    EXPECT_TRUE(shown);
    EXPECT_EQ(modem_->written, "ATDT91234567\r+++ATH0\r");
    EXPECT_EQ(qvtest::ReadFile(DataFolders::DataPath() + "/areacodes.dat"), "555,123\r\n");
    modem_->written.clear();
    DialFromMainWindow("5551234567", "Petra");
    EXPECT_EQ(modem_->written, "ATDT95551234567\r+++ATH0\r");
}

TEST_F(DialingTest, ADialAskedForDuringADialIsRefused) {
    Load();
    // The box's wait lets other handlers run: one of them dials.
    struct NestedBoxes : platform::MessageBoxService {
        std::function<void()> during;
        platform::Answer Show(const platform::BoxRequest&) override {
            if (during) std::exchange(during, nullptr)();
            return platform::Answer::OK;
        }
    } nested;
    nested.during = [&] { DialFromMainWindow("5550000", "Other"); };
    platform::SetMessageBoxes(&nested);
    DialFromMainWindow("5551234567", "Petra");
    platform::SetMessageBoxes(&boxes_);
    EXPECT_EQ(modem_->written, "ATDT915551234567\r+++ATH0\r");
}

TEST_F(DialingTest, ThePhonebookIconsDialThroughTheModem) {
    std::string error;
    ASSERT_TRUE(demo::AddContact(DataFolders::DataPath() + "/contacts.dat",
                                 {{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}}, error))
        << error;
    mainwindow::fMain& main = Load();
    phonebookwindow::OpenPhonebook(main);
    phonebookwindow::Phonebook* window = phonebookwindow::Phonebook::Current();
    ASSERT_NE(window, nullptr);
    paging_ = true;
    window->iPhone_Click(0);
    EXPECT_EQ(modem_, nullptr);
    EXPECT_TRUE(boxes_.shown().empty());  // the window itself says nothing
    paging_ = false;
    window->iPhone_Click(0);
    ASSERT_NE(modem_, nullptr);
    EXPECT_EQ(modem_->written, "ATDT915551234567\r+++ATH0\r");
    EXPECT_THAT(BoxTitles(), ElementsAre("Dialing Petra Lindqvo 5551234567|Pick up phone after modem dials."));
    EXPECT_FALSE(TheDialer().DialInProgress);
    // Coming back to the window ends a dial started there.
    TheDialer().DialInProgress = true;
    window->Form_Activate();
    EXPECT_FALSE(TheDialer().DialInProgress);
    window->close();
}

}  // namespace
}  // namespace dialing::testing
