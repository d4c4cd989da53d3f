/*
 * Checks how AppSettings reads and writes the monitor's settings file: the defaults for absent
 * keys, the lengths text is cut to at load and at use, the leading-number rule for integers,
 * loading into member holders whatever the letter case, schedule slots, the checked line count
 * with its startup-log note, telling an Ethernet unit by its caption, in-place key writes, and the
 * error box when a write fails. Each test gets a fixture with its own temporary folder, settings
 * path and per-user title. Tests write the file first, then read it through AppSettings; Read
 * looks at the file on every call, while LoadSettings copies values into members once.
 */
#include "monitor/core/settings/AppSettings.h"

#include "monitor/core/logs/DiagnosticLogs.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using settings::AppSettings;
namespace keys = settings::keys;

// Each test gets its own settings file and its own per-user application.
class AppSettingsTest : public ::testing::Test {
protected:
    // The title comes from the test's name, so per-user values written in one test cannot show up
    // in another.
    std::string UserTitle() const {
        return std::string("QV ") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // UseIni replaces the whole file.
    void UseIni(const std::string& bytes) { qvtest::WriteFile(iniPath, bytes); }
    // An ASSERT inside a helper ends only the helper on failure; the test itself goes on.
    void SetValue(const char* section, const char* key, const std::string& value) {
        ASSERT_TRUE(platform::profile::WriteString(iniPath, section, key, value));
    }

    // Members start in declaration order: the folder exists before the path is made from it, and
    // the path before app is built on it.
    qvtest::TempDir dir;
    std::string iniPath = dir / "Quorvane.ini";
    // app is made before any test writes the file, so the file may be absent or change under it.
    AppSettings app{iniPath, UserTitle()};
};

struct IntDefault {
    settings::IntKey key;
    int expected;
};

// No file has been written, so every key falls back to its default.
TEST_F(AppSettingsTest, IntegerKeysReadTheirDefaultsFromAMissingFile) {
    const IntDefault table[] = {
        {keys::DrolmHardware, 0},   {keys::ActiveLines, 4},      {keys::DrolmPort, 1},
        {keys::DialLine, 1},        {keys::DialPort, 0},         {keys::StackSide, 1},
        {keys::AutoClosePopTime1, 5}, {keys::AutoClosePopTime2, 0}, {keys::LineStatusGridFont, 12},
        {keys::SpeechRepeat, 2},    {keys::SpeechVolume, 100},   {keys::SpeechSpeed, 0},
        {keys::ScreenView, 1},      {keys::Width, 12510},        {keys::Height, 8400},
        {keys::PagerType, -1},      {keys::FormatAlpha, 1},      {keys::MonitoredLine, 1},
        {keys::ScrollBack, 1},      {keys::ClickX, 0},           {keys::Wnd_Color, 0},
        {keys::NetServer, 0},       {keys::DebugHardware, 0},    {keys::UseOutLook, 0},
        {keys::SpeechStart, 0},     {keys::MailEnd, 0},          {keys::Notify, 0},
    };
    // The key's name is printed with any failure, so the row that failed can be found.
    for (const auto& row : table) EXPECT_EQ(app.Read(row.key), row.expected) << row.key.key;
}

// Text keys have defaults too, and the user-store key ReportsPath reports that nothing was stored.
TEST_F(AppSettingsTest, TextAndUserKeysReadTheirDefaults) {
    EXPECT_EQ(app.Read(keys::DrolmToggles), "ubK");
    EXPECT_EQ(app.Read(keys::PauseChar), ",,,,");
    EXPECT_EQ(app.Read(keys::CommSettings), "1200,E,7,1");
    EXPECT_EQ(app.Read(keys::ToolBar), "000");
    EXPECT_EQ(app.Read(keys::HardwareName), "");
    EXPECT_EQ(app.Read(keys::SUBJECT), "");
    EXPECT_EQ(app.Read(keys::Mask), "(@@@) @@@-@@@@");
    EXPECT_EQ(app.Read(keys::ShowAllCalls), "0");
    EXPECT_EQ(app.Read(keys::AbandonedOutDial), "0");
    EXPECT_EQ(app.Read(keys::WindowState), "0");
    EXPECT_EQ(app.Read(keys::OutlookFolder), "<Contacts>");
    EXPECT_EQ(app.Read(keys::Filter), "");
    EXPECT_FALSE(app.ReadStored(keys::ReportsPath).has_value());
}

// Each text key has two lengths: one when loaded into a holder and one when read at use; SUBJECT
// is the only key in the table where they differ (39 and 44).
struct Length {
    settings::TextKey key;
    std::size_t atLoad;
    std::size_t atUse;
};

TEST_F(AppSettingsTest, TextKeysAreCutToTheirLengths) {
    // 300 characters is longer than every cut, so each key's limit shows in the result.
    const std::string longValue(300, 'x');
    const Length table[] = {
        {keys::HardwareName, 49, 49}, {keys::DialPrefix, 9, 9},     {keys::SpeechVoiceName, 44, 44},
        {keys::SUBJECT, 39, 44},      {keys::SMTPSERVER, 44, 44},   {keys::Login, 44, 44},
        {keys::MailOnlyLines, 39, 39}, {keys::NumericService, 44, 44}, {keys::PauseChar, 11, 11},
        {keys::PageSuffix, 5, 5},     {keys::PagerInit, 13, 13},    {keys::ServiceNumber, 44, 44},
        {keys::PagerID, 44, 44},      {keys::CommSettings, 11, 11}, {keys::DrolmToggles, 4, 4},
        // Read whole: a cut address or protected password is a wrong one.
        {keys::TOIDS, 300, 300},      {keys::REPLYTO, 300, 300},    {keys::CCIDS, 300, 300},
        {keys::Password, 300, 300},
    };
    // Every key is written before any is read, so a write to one key cannot hide a cut on another.
    for (const auto& row : table) SetValue(row.key.section, row.key.key, longValue);
    for (const auto& row : table) {
        EXPECT_EQ(app.ReadAtLoad(row.key).size(), row.atLoad) << row.key.key;
        EXPECT_EQ(app.Read(row.key).size(), row.atUse) << row.key.key;
    }
}

// Leading spaces are skipped, a sign is kept and trailing text dropped ("5s" gives 5); text with
// no number gives 0, but an empty or blank value gives StackSide's default, 1.
TEST_F(AppSettingsTest, IntegerReadsTakeTheLeadingNumber) {
    const struct {
        const char* stored;
        int expected;
    } table[] = {{" 3", 3}, {"-1", -1}, {"5s", 5}, {"abc", 0}, {"", 1}, {"  ", 1}, {"0", 0}};
    for (const auto& row : table) {
        SetValue("Options", "StackSide", row.stored);
        EXPECT_EQ(app.Read(keys::StackSide), row.expected) << '"' << row.stored << '"';
    }
    // When the key is absent, the default passed in is returned.
    EXPECT_EQ(app.Read(keys::Top, 777), 777);
}

// The fixture writes section and key names in mixed letter case; the comments name the spelling
// used for some of them.
TEST_F(AppSettingsTest, LoadsTheHoldersFromAFileWrittenInAnyLetterCase) {
    UseIni(qvtest::DataFile("core/settings-full.ini"));
    app.LoadSettings(false);
    EXPECT_EQ(app.DrolmPort, 3);
    EXPECT_EQ(app.DialPort, 2);
    EXPECT_TRUE(app.DrolmAttached);  // [network] drolm_attached
    EXPECT_EQ(app.NetServer, 2);
    EXPECT_TRUE(app.UseOutLook);     // "-1" from the wizard
    EXPECT_EQ(app.REPLYTO, "office@example.com");  // written as "ReplyTo"
    EXPECT_EQ(app.SUBJECT, "Call received on the office line number");
    EXPECT_EQ(app.Read(keys::SUBJECT), "Call received on the office line number one,");
    EXPECT_EQ(app.TOIDS, "first.person@example.com;second.person@example.com;third@example.com");
    EXPECT_EQ(app.AreaCode2, "0");
    EXPECT_EQ(app.PauseChar, ",,,,");
    EXPECT_EQ(app.PagerType, -1);
    EXPECT_EQ(app.PopLine, 1);
    EXPECT_EQ(app.Mask, "(@@@) @@@-@@@@");
    EXPECT_EQ(app.EntryID, "");
}

// With LoadSettings(true), the port and the attached flag are forced to 0 and false, whatever the
// file says.
TEST_F(AppSettingsTest, AnEthernetUnitSkipsTheSerialPortAndIsNeverAttached) {
    UseIni(qvtest::DataFile("core/settings-full.ini"));
    app.LoadSettings(true);
    EXPECT_EQ(app.DrolmPort, 0);
    EXPECT_FALSE(app.DrolmAttached);
}

// The mask and the entry ID come from the per-user store, not the settings file; # and & become @
// when the mask is loaded.
TEST_F(AppSettingsTest, MaskPlaceholdersBecomeAtSigns) {
    ASSERT_TRUE(platform::userstore::Write(UserTitle(), "International", "Mask", "(###) &&&-@@@@"));
    ASSERT_TRUE(platform::userstore::Write(UserTitle(), "OutLook", "EntryID", "00AB"));
    app.LoadSettings(false);
    EXPECT_EQ(app.Mask, "(@@@) @@@-@@@@");
    EXPECT_EQ(app.EntryID, "00AB");
}

// LoadSchedule turns the fixture's slot numbers into hh:mm times.
TEST_F(AppSettingsTest, ScheduleSlotsBecomeTimesOfDay) {
    UseIni(qvtest::DataFile("core/settings-full.ini"));
    app.LoadSchedule();
    const auto& s = app.Schedule;
    EXPECT_EQ(s.SpeechStart, "08:00");
    EXPECT_EQ(s.SpeechEnd, "23:59");  // end of midnight after another start
    EXPECT_EQ(s.PageStart, "23:30");
    EXPECT_EQ(s.PageEnd, "23:30");    // equal: always
    EXPECT_EQ(s.MailStartSlot, 0);    // 99 is no slot
    EXPECT_EQ(s.MailStart, "00:00");
    EXPECT_EQ(s.MailEnd, "01:30");
}

// With no schedule section, every start and end is 00:00, which counts as always on.
TEST_F(AppSettingsTest, NoScheduleSectionMeansAlways) {
    app.LoadSchedule();
    for (const auto* text : {&app.Schedule.SpeechStart, &app.Schedule.SpeechEnd,
                             &app.Schedule.PageStart, &app.Schedule.PageEnd,
                             &app.Schedule.MailStart, &app.Schedule.MailEnd})
        EXPECT_EQ(*text, "00:00");
}

// Notify is written after LoadSettings, so the holder keeps its loaded false while ReadFlag sees
// the file's 1.
TEST_F(AppSettingsTest, KeysReadAtUseSeeTheFileNotTheHolder) {
    app.LoadSettings(false);
    SetValue("Email", "Notify", "1");
    SetValue("Options", "TrayBalloon", "1");
    EXPECT_FALSE(app.Notify);
    EXPECT_TRUE(app.ReadFlag(keys::Notify));
    EXPECT_TRUE(app.ReadFlag(keys::TrayBalloon));
}

// The count is an integer read (its leading number) and must lie within
// what the wizard offers, 1 to 96.
TEST_F(AppSettingsTest, LineCountIsTheLeadingNumberFromOneTo96) {
    // The startup log goes to the test folder, and the fake clock fixes its timestamp at
    // 09:05:03:007.
    modMain::SetLogFolder(dir.path());
    platform::testing::FakeClock clock;
    clock.Set(2024, 3, 14, 9, 5, 3, 7);
    const struct {
        const char* stored;  // nullptr: absent
        int expected;
        bool noted;
    } table[] = {{nullptr, 4, false}, {"8", 8, false},       {" 12", 12, false},       {"96", 96, false},
                 {"1", 1, false},     {"5s", 5, false},      {"6 lines", 6, false},    {"0", 4, true},
                 {"abc", 4, true},    {"4.5", 4, false},     {"-2", 4, true},          {"97", 4, true},
                 {"999999999", 4, true}, {"99999999999", 4, true}};
    for (const auto& row : table) {
        // The log is removed before each row, so it holds only that row's note.
        std::remove((dir / "StartupLog.txt").c_str());
        // The absent row comes first in the table, before any row has written the key.
        if (row.stored) SetValue("Ports", "ActiveLines", row.stored);
        // The leading number is checked against 1 to 96: "4.5" gives 4, which is valid and not
        // noted, while "0", "-2", "97", numbers too big and text with no number fall back to 4 and
        // are noted.
        const auto unit = app.ReadUnitSelection();
        EXPECT_EQ(unit.ActiveLines, row.expected) << (row.stored ? row.stored : "absent");
        const std::string log = qvtest::ReadFile(dir / "StartupLog.txt");
        const std::string expected =
            row.noted ? std::string("09:05:03:007  Line count \"") + row.stored +
                            "\" is not valid - using 4 lines\r\n"
                      : "";
        EXPECT_EQ(log, expected);
    }
    // The log folder is reset, so later tests do not write into this test's folder.
    modMain::SetLogFolder("");
}

// The hardware number comes from the file, and Ethernet is told by the caption alone.
TEST_F(AppSettingsTest, UnitSelectionTellsEthernetByTheCaption) {
    UseIni(qvtest::DataFile("core/settings-full.ini"));
    auto unit = app.ReadUnitSelection();
    EXPECT_EQ(unit.DrolmHardware, 4);
    EXPECT_FALSE(unit.IsEthernet);
    SetValue("Ports", "HardwareName", "Whozz Calling 4 or 8 Ethernet");
    EXPECT_TRUE(app.ReadUnitSelection().IsEthernet);
    // The caption is matched in its exact letter case, so a lower-case caption is not taken as
    // Ethernet.
    SetValue("Ports", "HardwareName", "whozz calling ethernet");  // letter case as written
    EXPECT_FALSE(app.ReadUnitSelection().IsEthernet);
}

// A file with a comment, two sections and differently cased names shows what a single-key write
// keeps.
TEST_F(AppSettingsTest, WriteIniChangesOneKeyAndKeepsTheRest) {
    UseIni("; kept comment\r\n[Ports]\r\nDrolmPort=3\r\n[Email]\r\nSUBJECT=Hi\r\n");
    // The section and key match whatever their letter case, and the stored key keeps its spelling
    // "SUBJECT"; a section that is missing is added at the end.
    EXPECT_TRUE(app.WriteIni("email", "Subject", "Calls"));
    EXPECT_TRUE(app.WriteIni("Pager", "Init", ""));
    EXPECT_EQ(qvtest::ReadFile(iniPath),
              "; kept comment\r\n[Ports]\r\nDrolmPort=3\r\n[Email]\r\nSUBJECT=Calls\r\n"
              "[Pager]\r\nInit=\r\n");
    // Once the key is deleted, Read falls back to the port's default, 1.
    EXPECT_TRUE(app.DeleteIniKey("Ports", "DrolmPort"));
    EXPECT_EQ(app.Read(keys::DrolmPort), 1);
}

// The folder in the path does not exist, so the write fails and one error box is shown.
TEST_F(AppSettingsTest, AFailedWriteShowsTheSavingBoxAndReportsFailure) {
    platform::testing::ScriptedMessageBoxes boxes;
    platform::testing::FakeClock clock;
    clock.Set(2024, 3, 14, 15, 4, 5);
    // This object is separate from the fixture's app and points at a file that cannot be created.
    AppSettings nowhere(dir / "missing/Quorvane.ini", UserTitle());
    EXPECT_FALSE(nowhere.WriteIni("Options", "Speech", "1"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const auto& box = boxes.shown()[0];
    EXPECT_EQ(box.title, "Error Saving Setting");
    EXPECT_EQ(box.buttons, platform::Buttons::OKCancel);
    EXPECT_EQ(box.icon, platform::Icon::Critical);
    // The box text holds the file path, the section, key and value, and the fake clock's 15:04:05
    // written as 3:04:05 PM.
    EXPECT_EQ(box.text,
              "Error: 75\r\nDescription: Path/File access error: " + dir / "missing/Quorvane.ini" +
                  "\r\nModule Name: Config\r\n"
              "Procedure Name: WriteIni.\r\nDate: 3/14/2024 3:04:05 PM\r\n\r\n"
              "The following Data Caused An Error:\r\nSection: Options\r\nField: Speech\r\n"
              "Value: 1\r\n\r\nPress Ctrl-C to copy this error to the clipboard and\r\n"
              "press Ctrl-V to paste error into email for support.");
}

}  // namespace

namespace {

// What the wizard leaves behind, read back as the main window reads it.
TEST_F(AppSettingsTest, ReadsWhatTheWizardWrote) {
    // Each row holds the values expected from one fixture: hardware, Ethernet, line count, port,
    // attached and the Outlook flag.
    const struct {
        const char* fixture;
        int hardware;
        bool ethernet;
        int lines;
        int port;
        bool attached;
        bool outlook;
    } table[] = {
        {"core/wizard-ethernet.ini", 4, true, 8, 0, false, true},
        {"core/wizard-serial.ini", 3, false, 2, 3, true, false},
        {"core/wizard-client.ini", 0, false, 2, 0, false, false},
    };
    for (const auto& row : table) {
        UseIni(qvtest::DataFile(row.fixture));
        // A new AppSettings is built after the fixture is written, so each row starts from that
        // file alone.
        AppSettings loaded(iniPath, UserTitle());
        // The unit selection is read first, because its Ethernet flag decides how LoadSettings
        // treats the port and the attached flag.
        const auto unit = loaded.ReadUnitSelection();
        loaded.LoadSettings(unit.IsEthernet);
        EXPECT_EQ(unit.DrolmHardware, row.hardware) << row.fixture;
        EXPECT_EQ(unit.IsEthernet, row.ethernet) << row.fixture;
        EXPECT_EQ(unit.ActiveLines, row.lines) << row.fixture;
        EXPECT_EQ(loaded.DrolmPort, row.port) << row.fixture;
        EXPECT_EQ(loaded.DrolmAttached, row.attached) << row.fixture;
        EXPECT_EQ(loaded.UseOutLook, row.outlook) << row.fixture;
        // Keys the wizard does not write keep the monitor's defaults.
        EXPECT_EQ(loaded.Read(keys::StackSide), 1) << row.fixture;
    }
}

}  // namespace
