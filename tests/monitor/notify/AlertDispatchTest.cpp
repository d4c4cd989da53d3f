// The alert dispatch of a received call and the pages it starts, through
// the main window's seams.
#include "AlertsFixture.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "PtyPeer.h"
#include "SoundServer.h"
#include "TapPeer.h"
#include "tests/support/PlantedFiles.h"

#include "monitor/mainwindow/LcdView.h"
#include "monitor/notify/paging/AlphaPager.h"

#include <QAction>
#include <QTimer>

#include <sys/stat.h>

namespace notify {
namespace {

using testing::AlertsFixture;

// Every test here runs on the fixture's fresh data folder and fake clock, and calls Load before it
// touches window_ or parts_.
class AlertDispatchTest : public AlertsFixture {};

// A speech engine that notes what had happened when it was asked to speak.
class OrderEngine final : public platform::SpeechEngine {
public:
    // Registers itself as the platform's speech engine for its lifetime and clears that in its
    // destructor, so only speech made while it lives reaches note_.
    explicit OrderEngine(std::function<void()> note) : note_(std::move(note)) { platform::SetSpeechEngine(this); }
    ~OrderEngine() override { platform::SetSpeechEngine(nullptr); }
    std::vector<platform::SpeechVoice> Voices() override { return {{"Anna", "Anna - en-us"}}; }
    // The request is ignored: only the moment of the call matters, because note_ samples the
    // window's state at that moment.
    void Speak(const platform::SpeechRequest&) override { note_(); }

private:
    std::function<void()> note_;
};

// Each entry is the event's name, plus " lcd" when the LCD already shows the caller and " page"
// when the paging timer already runs. The expected {"speech lcd page", "mail lcd page"} therefore
// shows that the LCD and the page were set up before speech, and that speech came before mail.
TEST_F(AlertDispatchTest, LcdThenPageThenSpeechThenMailInThatOrder) {
    std::vector<std::string> order;
    mainwindow::fMain& w = Load();
    auto note = [&](const std::string& what) {
        order.push_back(what + (w.Controls().pLCD->NameText() == "John Smith" ? " lcd" : "") +
                        (w.PagingTimer().isActive() ? " page" : ""));
    };
    // The engine is registered before CreateSpeech runs, so the speech part made next speaks
    // through it.
    OrderEngine engine([&] { note("speech"); });
    parts_->CreateSpeech();
    onMail_ = [&] { note("mail"); };
    parts_->Finalize(Call("3", "(555) 123-4567", "John Smith"));
    EXPECT_EQ(order, (std::vector<std::string>{"speech lcd page", "mail lcd page"}));
    EXPECT_EQ(w.Controls().pLCD->NumberText(), "(555) 123-4567");
    EXPECT_EQ(w.Controls().pLCD->LineText(), "Line 3");
    // The time comes from the fixture's fake clock, with the hour padded to two columns.
    EXPECT_EQ(w.Controls().pLCD->TimeText(), "Dec 15   9:12 am");
    EXPECT_EQ(ButtonImage("Pager"), "PageStop");
    EXPECT_EQ(w.ToolbarButton("Pager")->toolTip(), "Cancel Page");
    EXPECT_EQ(ButtonImage("Email"), "EmailOn");
    ASSERT_EQ(mails_.size(), 1u);
    EXPECT_EQ(mails_[0].line, "3");
    EXPECT_EQ(mails_[0].number, "(555) 123-4567");
    EXPECT_TRUE(parts_->PagingInProgress) << "the numeric page holds the modem while it waits";
}

// The first call speaks with the repeat count from the settings file, which says the name twice
// with a leading comma. The repeat is then changed both in the file and in the loaded settings, so
// the next two calls say it once.
TEST_F(AlertDispatchTest, SpokenTextsOfTheCaller) {
    Load();
    parts_->Finalize(Call("3", "(555) 123-4567", "John Smith"));
    Set("Options", "SpeechRepeat", "1");
    mainwindow::fMainTestAccess::Settings(*window_).SpeechRepeat = 1;
    parts_->Finalize(Call("1", "5551234567", "Unknown Name"));
    parts_->Finalize(Call("2", "Private", "Private Name"));
    ASSERT_EQ(engine_.spoken.size(), 3u);
    EXPECT_EQ(engine_.spoken[0].text, ", john smith on line 3, john smith on line 3. ");
    EXPECT_EQ(engine_.spoken[0].voice, "Anna");
    // "Unknown Name" is not spoken; the number's digits are said one by one. The space after the
    // last digit plus the separator make the double space before "on".
    EXPECT_EQ(engine_.spoken[1].text, "5 5 5 1 2 3 4 5 6 7  on line 1. ");
    // "Private" has no digits, so the name is spoken instead, in lower case.
    EXPECT_EQ(engine_.spoken[2].text, "private name on line 2. ");
}

// A contact's wave path takes the place of speech. noNotify holds back both the mail and the page,
// but the LCD still shows the caller.
TEST_F(AlertDispatchTest, AContactsWaveFilePlaysInsteadOfSpeechWhateverTheSwitches) {
    Load();
    mainwindow::CallAlert call = Call("1", "(555) 123-4567", "Petra Lindqvo");
    call.wavePath = DataFolders::DataPath() + "/WaveFiles/petra.wav";
    call.noNotify = true;
    parts_->Finalize(call);
    EXPECT_EQ(sound_.files, std::vector<std::string>{call.wavePath});
    EXPECT_TRUE(engine_.spoken.empty());
    EXPECT_TRUE(mails_.empty()) << "the contact wants no e-mail";
    EXPECT_FALSE(window_->PagingTimer().isActive()) << "...and no page";
    EXPECT_EQ(window_->Controls().pLCD->NameText(), "Petra Lindqvo");

    // Without a sound device the file is not played, and the caller is
    // spoken instead (when the contact allows it).
    mainwindow::fMainTestAccess::Settings(*window_).SoundCardPresent = false;
    call.noNotify = false;
    parts_->Finalize(call);
    // The file count stays at one from the first run, and speech is used once in place of the wave
    // file.
    EXPECT_EQ(sound_.files.size(), 1u);
    EXPECT_EQ(engine_.spoken.size(), 1u);
    EXPECT_TRUE(boxes_.shown().empty()) << "no sound device is no error";
}

TEST_F(AlertDispatchTest, PageAndSpeechFollowTheirSchedules) {
    Set("Schedule", "PageStart", "16");  // 08:00
    Set("Schedule", "PageEnd", "34");    // 17:00
    Set("Schedule", "SpeechStart", "45");  // 22:30 ...
    Set("Schedule", "SpeechEnd", "12");    // ... to 06:00, across midnight
    Load();
    // 17:01 is one minute past the page end; the schedule table shows 17:00 itself still counts as
    // inside.
    clock_.Set(2024, 12, 15, 17, 1, 0);
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    EXPECT_FALSE(window_->PagingTimer().isActive()) << "17:01 is after the page schedule";
    EXPECT_TRUE(engine_.spoken.empty()) << "17:01 is outside 22:30 to 06:00";
    clock_.Set(2024, 12, 16, 0, 30, 0);
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    EXPECT_FALSE(window_->PagingTimer().isActive());
    EXPECT_EQ(engine_.spoken.size(), 1u) << "00:30 is inside 22:30 to 06:00";
    // 16:59 lies inside 08:00 to 17:00, so this call starts the paging timer and builds the
    // numeric page text.
    clock_.Set(2024, 12, 16, 16, 59, 0);
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    EXPECT_TRUE(window_->PagingTimer().isActive());
    // The text is the prefix 9, the pager number's digits 5551000, four pause commas, the caller's
    // digits and the suffix "#\r".
    EXPECT_EQ(parts_->PageText, "95551000,,,,5551234567#\r");
}

TEST_F(AlertDispatchTest, CallersWithoutDigitsArePagedAsUnknownUnlessTheSettingForbidsIt) {
    Load();
    parts_->Finalize(Call("1", "Private", "Private Name"));
    // "Private" carries no digits, so the page sends 1234567 in their place.
    EXPECT_EQ(parts_->PageText, "95551000,,,,1234567#\r");
    // The timer is stopped and the text cleared, so the second call's result is seen on its own.
    window_->StopPagingTimer();
    parts_->PageText.clear();
    mainwindow::fMainTestAccess::Settings(*window_).PageOnlyIf = true;
    parts_->Finalize(Call("1", "Private", "Private Name"));
    EXPECT_FALSE(window_->PagingTimer().isActive());
    EXPECT_EQ(parts_->PageText, "");
}

TEST_F(AlertDispatchTest, MailSwitchedOnInTheFileAfterStartQueuesTheNextCall) {
    // Mail is off at load, so the first call queues nothing.
    Set("Email", "Notify", "0");
    Load();
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    EXPECT_TRUE(mails_.empty());
    // The switch is turned on in the file after Load, and the very next call honours it.
    Set("Email", "Notify", "1");
    parts_->Finalize(Call("2", "(555) 123-4567", "John Smith"));
    ASSERT_EQ(mails_.size(), 1u);
    EXPECT_EQ(ButtonImage("Email"), "EmailOn");
}

TEST_F(AlertDispatchTest, NumericPageDialsTheModemOnAPtyAndHangsUp) {
    // The pty takes the modem's place on port 5, and Load(true) leaves the modem link on the
    // machine's port so the bytes reach the pty.
    qvtest::PtyPeer modem(5);
    Load(/*modemOnPty=*/true);
    // The number carries a CR and "+++ATH", but only its digits enter the dial command, so the
    // single ATH the modem sees is the page's own hang-up.
    parts_->Finalize(Call("1", "(555) 123-4567\r+++ATH", "John Smith"));
    ASSERT_TRUE(window_->PagingTimer().isActive());
    // Panel 2 must read "Idle" before the page dials; other text keeps the page waiting for the
    // line.
    window_->SetPanelText(2, "Idle");
    const std::int64_t before = clock_.TickMs();
    // The handler runs the whole numeric page in one go. It advances the fake clock by 15000 ms,
    // the same wait NumericPageWaitMs gives for four commas: 7 s plus 4 × 2 s.
    parts_->TimerPagingNow_Timer();
    EXPECT_EQ(clock_.TickMs() - before, 15000) << "the page holds the line 7 s and 2 s a pause";
    // Reads for up to one second, stopping once the hang-up has arrived.
    EXPECT_EQ(modem.Read(std::chrono::milliseconds(1000), "ATH\r"), "ATDT95551000,,,,5551234567#\rATH\r");
    EXPECT_FALSE(parts_->PagingInProgress);
    EXPECT_EQ(ButtonImage("Pager"), "PageOn");
    EXPECT_EQ(window_->ToolbarButton("Pager")->toolTip(), "Enable Paging");
    EXPECT_FALSE(window_->PagingTimer().isActive());
}

TEST_F(AlertDispatchTest, ClickingPageStopDuringANumericPageHangsUpAtOnce) {
    Load();
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    window_->SetPanelText(2, "Idle");
    // The zero-delay shot fires while the page's wait pumps events, so the click lands in the
    // middle of the numeric page.
    QTimer::singleShot(0, window_.get(), [this] { window_->Toolbar_ButtonClick("Pager"); });
    const std::int64_t before = clock_.TickMs();
    parts_->TimerPagingNow_Timer();
    // Less than a second passes on the fake clock, against the 15000 ms a full page holds the
    // line.
    EXPECT_LT(clock_.TickMs() - before, 1000);
    // The link is set to 9600 baud before port 5 opens, then the dial, the hang-up and the close
    // follow.
    EXPECT_EQ(modem_, "<9600><open 5>ATDT95551000,,,,5551234567#\rATH\r<close>");
    EXPECT_EQ(ButtonImage("Pager"), "PageOn");
    EXPECT_FALSE(parts_->PagingInProgress);
    // CancelPage is cleared once the cancel is handled, so it cannot stop the next page.
    EXPECT_FALSE(parts_->CancelPage);
}

TEST_F(AlertDispatchTest, APageWaitsForItsLineAndIsDroppedWhenTheLineNeverFrees) {
    Load();
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    // With panel 2 at "In Use" the page keeps waiting: its timer stays on and nothing reaches the
    // modem.
    window_->SetPanelText(2, "In Use");
    parts_->TimerPagingNow_Timer();
    EXPECT_TRUE(window_->PagingTimer().isActive());
    EXPECT_EQ(modem_, "");
    // The mail waits while the page does.
    parts_->TimerEmail_Timer();
    EXPECT_EQ(mailNows_, 0);
    // One millisecond short of kLineWaitLimitMs the page still waits. Advancing to exactly the
    // limit drops it on the next tick.
    clock_.Advance(AlertParts::kLineWaitLimitMs - 1);
    parts_->TimerPagingNow_Timer();
    EXPECT_TRUE(window_->PagingTimer().isActive());
    clock_.Advance(1);
    parts_->TimerPagingNow_Timer();
    EXPECT_FALSE(window_->PagingTimer().isActive());
    EXPECT_EQ(modem_, "");
    EXPECT_FALSE(parts_->PagingInProgress);
    EXPECT_EQ(window_->PanelText(1), " Page Cancelled: Line 1 Not Idle");
    EXPECT_NE(qvtest::ReadFile(modMain::LogFolder() + "/ErrorLog.txt").find("Page dropped: line 1"), std::string::npos);
    // Once the page is dropped, the mail timer sends on its next tick and then stops itself.
    window_->StartEmailTimer(5000);
    parts_->TimerEmail_Timer();
    EXPECT_EQ(mailNows_, 1);
    EXPECT_FALSE(window_->EmailTimer().isActive());
}

TEST_F(AlertDispatchTest, ALineThatFreesStartsThePage) {
    Load();
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    window_->SetPanelText(2, "In Use");
    // The first tick finds the line busy and waits; once panel 2 reads Idle, the next tick dials.
    parts_->TimerPagingNow_Timer();
    window_->SetPanelText(2, "Idle");
    parts_->TimerPagingNow_Timer();
    // The recorded stream begins with the baud, the opening of port 5 and the dial with its prefix
    // 9.
    EXPECT_EQ(modem_.find("<9600><open 5>ATDT9"), 0u);
}

TEST_F(AlertDispatchTest, AlphaPageGoesToATapTerminalAndTheLogTellsEachStep) {
    // Pager type 1 selects the alpha pager, and the Paging debug switch makes pager.log record
    // each step.
    Set("Pager", "Type", "1");
    Set("Debug", "Paging", "1");
    Load(/*modemOnPty=*/true);
    // The paging terminal answers on port 5, the port that Load(true) leaves to the machine, and
    // it accepts the first block without a NAK.
    qvtest::TapPeer peer(5, /*nakFirstBlock=*/false);
    parts_->Finalize(Call("2", "(555) 123-4567", "Petra Lindqvo"));
    // The call leaves one alpha text in List1, waiting to be sent.
    ASSERT_EQ(parts_->List1.size(), 1u);
    EXPECT_FALSE(window_->LineTimer().isActive()) << "the clock rests while the alpha page runs";
    window_->SetPanelText(2, "Idle");
    // The real clock: the pager waits on the modem and the terminal.
    platform::SetClock(nullptr);
    parts_->TimerPagingNow_Timer();
    ASSERT_TRUE(parts_->Pager);
    EXPECT_TRUE(parts_->PagingInProgress);
    // Pager is cleared when the page completes, so this waits for the whole exchange, for up to 20
    // s.
    platform::WaitPumpingUntil([this] { return !parts_->Pager; }, 20000);
    platform::SetClock(&clock_);
    EXPECT_FALSE(parts_->Pager);
    EXPECT_FALSE(parts_->PagingInProgress);
    EXPECT_EQ(ButtonImage("Pager"), "PageOn");
    EXPECT_TRUE(window_->LineTimer().isActive());
    const auto pages = peer.Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].first, "5550001");
    // The wrapped text puts the name right-aligned in 16 columns. The number, with its dash
    // dropped, is centred in 20: 7 spare columns, 4 before and 3 after. The call's stamp follows.
    EXPECT_EQ(pages[0].second, "   Petra Lindqvo    (555) 1234567   Dec 15, 2024  09:12am");
    const std::string log = qvtest::ReadFile(modMain::LogFolder() + "/pager.log");
    // rfind at position 0 checks that the log starts with a rule of 52 dashes, followed by the
    // call's time and line.
    EXPECT_EQ(log.rfind(std::string(52, '-') + "\r\n Dec 15, 2024  9:12 AM Line 2\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("Sending Page 1 of 1"), std::string::npos) << log;
    EXPECT_NE(log.find("Page Accepted"), std::string::npos) << log;
}

// Another user of the group-shared data folder planted a link named like
// the pager log to a file of theirs: the page note never reaches that file,
// and the log the monitor makes is one the whole group can append to.
TEST_F(AlertDispatchTest, ThePagerLogRefusesAPlantedLinkAndIsSharedWithTheGroup) {
    if (const std::string why = qvtest::SecondUserSkipReason(); !why.empty()) GTEST_SKIP() << why;
    const std::string data = modMain::LogFolder();
    // Sharing the log folder with the group lets the other user place the link there.
    ASSERT_TRUE(qvtest::ShareWithOfficeGroup(data));
    qvtest::TempDir outside;
    const std::string victim = outside / "private-notes.txt";
    qvtest::WriteFile(victim, "mine\n");
    const std::string pagerLog = data + "/pager.log";
    // pager.log becomes a link, owned by the other user, to a file outside the data folder.
    ASSERT_TRUE(qvtest::PlantLinkAs(qvtest::kOtherUser, victim, pagerLog));
    Load();
    mainwindow::fMainTestAccess::Settings(*window_).ModemInstalled = true;
    // Under umask 022 a file created with mode 0666 ends as 0644, so the expected 0664 must come
    // from the code setting the group write bit itself. The old umask is restored after the second
    // PagerTest.
    const mode_t umask = ::umask(022);
    parts_->PagerTest();
    EXPECT_EQ(qvtest::ReadFile(victim), "mine\n");
    // Removing the link lets the second PagerTest create the log itself.
    ASSERT_EQ(::unlink(pagerLog.c_str()), 0);
    parts_->PagerTest();
    ::umask(umask);
    struct stat st {};
    // lstat reports on the path itself, so a link left in place would fail the regular-file check.
    ASSERT_EQ(::lstat(pagerLog.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_NE(qvtest::ReadFile(pagerLog).find(" Pager Test\r\n"), std::string::npos);
}

TEST_F(AlertDispatchTest, SwitchesStoreTheirSettings) {
    Set("Options", "Speech", "0");
    Set("Email", "Notify", "0");
    Set("Email", "MailOnlyLines", "");
    Set("Pager", "PageMe", "0");
    Load();
    mainwindow::fMainTestAccess::Settings(*window_).SoundCardPresent = false;
    sound_.outputPresent = false;
    window_->Toolbar_ButtonClick("Speech");
    // With neither a sound card nor a sound output, the click shows "No Sound Output" and leaves
    // the stored switch at 0.
    EXPECT_EQ(Ini("Options", "Speech"), "0") << "no sound output: the switch stays";
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].title, "No Sound Output");
    boxes_.Clear();
    sound_.outputPresent = true;
    mainwindow::fMainTestAccess::Settings(*window_).SoundCardPresent = true;
    window_->Toolbar_ButtonClick("Speech");
    EXPECT_EQ(Ini("Options", "Speech"), "1");
    EXPECT_EQ(ButtonImage("Speech"), "SpeechOn");

    window_->Toolbar_ButtonClick("Email");
    // No lines are chosen for mail, so the click stores mail as on and still shows a box saying
    // where to choose them.
    EXPECT_EQ(Ini("Email", "Notify"), "1") << "stored on despite the warning";
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text,
              "You haven't selected which lines you want to monitor for email notifications.\r\n\r\n"
              "Go to Settings (F2) - Email tab - add a check to each line to be included in email notifications.");
    EXPECT_EQ(ButtonImage("Email"), "EmailOn");
    // A second click switches mail off and puts the button back to its plain image.
    window_->Toolbar_ButtonClick("Email");
    EXPECT_EQ(Ini("Email", "Notify"), "0");
    EXPECT_EQ(ButtonImage("Email"), "Email");

    window_->Toolbar_ButtonClick("Pager");
    EXPECT_EQ(Ini("Pager", "PageMe"), "1");
    EXPECT_EQ(ButtonImage("Pager"), "PageOn");
    // With no pager type chosen, the click only shows the message and leaves PageMe at 1.
    mainwindow::fMainTestAccess::Settings(*window_).PagerType = -1;
    window_->Toolbar_ButtonClick("Pager");
    EXPECT_EQ(Ini("Pager", "PageMe"), "1");
    EXPECT_EQ(boxes_.shown().back().text, "You must select a pager type in Preferences! ");
}

// Sound goes through the desktop's sound server, which needs no ALSA
// device node: with a server running the Speech button switches speech on;
// with neither, the button says so and changes nothing.
TEST_F(AlertDispatchTest, TheSpeechButtonAsksTheSoundServer) {
    Set("Options", "Speech", "0");
    // The missing-server guard lasts the whole test, so no sound server is left once the running
    // server's scope ends.
    testing::SoundServer none(testing::SoundServer::Kind::Missing);
    // Clearing the player sends the sound check through the desktop's sound server rather than the
    // fixture's fake player.
    platform::SetSoundPlayer(nullptr);  // the desktop's own player
    {
        testing::SoundServer server(testing::SoundServer::Kind::Running);
        ASSERT_TRUE(server.Ready()) << "pulseaudio is installed";
        Load();
        mainwindow::fMainTestAccess::Settings(*window_).SoundCardPresent = false;
        parts_->CreateSpeech();
        EXPECT_FALSE(window_->Settings().SoundCardPresent) << "not asked when the window loads";
        // The click checks for sound output, finds the running server and switches speech on
        // without showing a box.
        window_->Toolbar_ButtonClick("Speech");
        EXPECT_EQ(Ini("Options", "Speech"), "1") << "found when speech is asked for";
        EXPECT_EQ(ButtonImage("Speech"), "SpeechOn");
        EXPECT_TRUE(boxes_.shown().empty());
    }
    // A machine that plays through ALSA directly finds sound output without a server, so the rest
    // of the test cannot hold there.
    if (testing::AlsaPlaybackHere()) GTEST_SKIP() << "this PC plays through ALSA without a server";
    mainwindow::fMainTestAccess::Settings(*window_).SoundCardPresent = false;
    // Speech is already on in the file; with no server the click shows the box and leaves the
    // stored value at 1.
    window_->Toolbar_ButtonClick("Speech");
    EXPECT_EQ(Ini("Options", "Speech"), "1");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].title, "No Sound Output");
}

// Asking whether sound is heard starts the sound server's client and the
// player's worker; asking for the voices starts the speech engine, which
// loads them. With speech off neither is asked when the window loads: the
// sound output with the first call that brings a contact's wave file, the
// engine with the first thing spoken.
TEST_F(AlertDispatchTest, TheSoundOutputAndTheSpeechEngineAreAskedForWhenACallFirstNeedsThem) {
    Set("Options", "Speech", "0");
    Set("Options", "SpeechSapiVersion", "0");
    Load();
    EXPECT_EQ(sound_.outputQuestions, 0) << "asked when the window loads";
    EXPECT_EQ(engine_.voiceQuestions, 0) << "asked when the window loads";
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    // A call without a wave file has no need of sound output.
    EXPECT_EQ(sound_.outputQuestions, 0) << "asked for a call that plays nothing";

    mainwindow::CallAlert call = Call("2", "(555) 987-6543", "Petra Lindqvo");
    call.wavePath = DataFolders::DataPath() + "/WaveFiles/petra.wav";
    // The same wave file is played twice, but the output is asked for only once, so the first
    // answer is kept.
    parts_->Finalize(call);
    parts_->Finalize(call);
    EXPECT_EQ(sound_.outputQuestions, 1) << "asked once, with the first wave file";
    EXPECT_EQ(sound_.files.size(), 2u);

    // Turning speech on in the loaded settings makes the next call speak, which asks the engine
    // for its voices; the check is EXPECT_GE because the engine may be asked more than once.
    mainwindow::fMainTestAccess::Settings(*window_).Speech = true;
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    EXPECT_GE(engine_.voiceQuestions, 1) << "the first speaking finds the engine";
    ASSERT_EQ(engine_.spoken.size(), 1u);
    EXPECT_TRUE(boxes_.shown().empty()) << "the engine was there: nothing to tell";
}

TEST_F(AlertDispatchTest, NoSpeechEngineWithSpeechOnIsToldAtLoad) {
    // An engine with no voices is registered before Load, so loading with speech on reports it in
    // a box.
    platform::testing::FakeSpeechEngine none(std::vector<platform::SpeechVoice>{});
    Load();
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().back().title, "Missing Speech Engines");
    EXPECT_EQ(boxes_.shown().back().text, "No installed speech engines were detected.");
}

}  // namespace
}  // namespace notify
