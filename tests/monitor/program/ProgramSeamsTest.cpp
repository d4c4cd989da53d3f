// The monitor's wiring as the program ships it: each hook of the main
// window and of the phonebook window filled by the one part that owns it,
// so what a test installs of a part is what the program runs.
#include "ProgramWindowFixture.h"

#include "monitor/mainwindow/history/CallHistorySeams.h"
#include "monitor/phonebook/window/Phonebook.h"
#include "monitor/program/LanWindow.h"
#include "monitor/program/ProgramSeams.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using mainwindow::fMainSeams;
using phonebookwindow::PhonebookSeams;

template <auto Hook>
bool Filled(const auto& seams) {
    return static_cast<bool>(seams.*Hook);
}

template <class Seams>
struct HookCase {
    const char* name;
    bool (*filled)(const Seams&);
};

// Every hook but the serial driver's two, which the window fills itself
// with the real driver on the machine's port.
const HookCase<fMainSeams> kProgramHooks[] = {
    {"CreateEthernetDriver", Filled<&fMainSeams::CreateEthernetDriver>},
    {"StartNetwork", Filled<&fMainSeams::StartNetwork>},
    {"SayGoodbye", Filled<&fMainSeams::SayGoodbye>},
    {"LoadSearchFields", Filled<&fMainSeams::LoadSearchFields>},
    {"ReleaseOutlook", Filled<&fMainSeams::ReleaseOutlook>},
    {"StartupDownload", Filled<&fMainSeams::StartupDownload>},
    {"ReloadHistory", Filled<&fMainSeams::ReloadHistory>},
    {"CreateSpeech", Filled<&fMainSeams::CreateSpeech>},
    {"ReleaseSpeech", Filled<&fMainSeams::ReleaseSpeech>},
    {"CreateMailClient", Filled<&fMainSeams::CreateMailClient>},
    {"ReleaseMailClient", Filled<&fMainSeams::ReleaseMailClient>},
    {"OpenCallLogs", Filled<&fMainSeams::OpenCallLogs>},
    {"OpenSettings", Filled<&fMainSeams::OpenSettings>},
    {"OpenPhonebook", Filled<&fMainSeams::OpenPhonebook>},
    {"OpenSpeedDialer", Filled<&fMainSeams::OpenSpeedDialer>},
    {"DialThis", Filled<&fMainSeams::DialThis>},
    {"ToggleAlert", Filled<&fMainSeams::ToggleAlert>},
    {"DownloadAndDebug", Filled<&fMainSeams::DownloadAndDebug>},
    {"DownloadStoredCalls", Filled<&fMainSeams::DownloadStoredCalls>},
    {"CallLogs", Filled<&fMainSeams::CallLogs>},
    {"OutlookContact", Filled<&fMainSeams::OutlookContact>},
    {"AddNewContact", Filled<&fMainSeams::AddNewContact>},
    {"PopPhonebookRecord", Filled<&fMainSeams::PopPhonebookRecord>},
    {"ShowPhonebookRecord", Filled<&fMainSeams::ShowPhonebookRecord>},
    {"ShowLcdPhonebookRecord", Filled<&fMainSeams::ShowLcdPhonebookRecord>},
    {"UnloadPhonebook", Filled<&fMainSeams::UnloadPhonebook>},
    {"ShowPhonebookOptions", Filled<&fMainSeams::ShowPhonebookOptions>},
    {"ShowMemo", Filled<&fMainSeams::ShowMemo>},
    {"PagingInProgress", Filled<&fMainSeams::PagingInProgress>},
    {"ShowContacts", Filled<&fMainSeams::ShowContacts>},
    {"ShowContact", Filled<&fMainSeams::ShowContact>},
};

TEST(ProgramSeams, TheProgramFillsEveryHookOnceAndLeavesTheSerialDriverToTheWindow) {
    ASSERT_NO_THROW(program::ProgramSeams());
    const fMainSeams seams = program::ProgramSeams();
    for (const HookCase<fMainSeams>& hook : kProgramHooks) EXPECT_TRUE(hook.filled(seams)) << hook.name;
    EXPECT_FALSE(seams.CreateSerialDriver);
    EXPECT_FALSE(seams.CreateSerialLink);
}

// Every hook of the phonebook window, all of which the program fills.
const HookCase<PhonebookSeams> kPhonebookHooks[] = {
    {"InputBox", Filled<&PhonebookSeams::InputBox>},
    {"OpenFileDialog", Filled<&PhonebookSeams::OpenFileDialog>},
    {"StartReports", Filled<&PhonebookSeams::StartReports>},
    {"DialThis", Filled<&PhonebookSeams::DialThis>},
    {"PagingInProgress", Filled<&PhonebookSeams::PagingInProgress>},
    {"DialFinished", Filled<&PhonebookSeams::DialFinished>},
    {"SendPage", Filled<&PhonebookSeams::SendPage>},
    {"NameUpdate", Filled<&PhonebookSeams::NameUpdate>},
    {"ShowSearch", Filled<&PhonebookSeams::ShowSearch>},
    {"RunFileCommand", Filled<&PhonebookSeams::RunFileCommand>},
};

using ProgramPhonebookTest = program::testing::ProgramWindowTest;

TEST_F(ProgramPhonebookTest, ThePhonebookWindowTheProgramOpensHasEveryHookFilled) {
    LoadTheProgram();
    const phonebookwindow::Phonebook* window = OpenThePhonebook();
    ASSERT_NE(window, nullptr);
    for (const HookCase<PhonebookSeams>& hook : kPhonebookHooks) EXPECT_TRUE(hook.filled(window->Seams())) << hook.name;
}

// Tests make many windows in one process, each on a wiring of its own: the
// phonebook window of the first renames its caller in the first one's call
// log, though a second window was wired and made after it.
TEST_F(ProgramPhonebookTest, EachWiringsPhonebookWindowWorksOnItsOwnMainWindow) {
    const auto logLine = [](const std::string& name) {
        std::string padded = name;
        padded.resize(40, ' ');
        return "06/15/2026 09:05pm     (555) 123-4567 " + padded + " 2   In    01:05 Yes   3 \r\n";
    };
    const std::string firstLog = DataFolders::DataPath() + "/FirstCallLogs.txt";
    const std::string secondLog = DataFolders::DataPath() + "/SecondCallLogs.txt";
    qvtest::WriteFile(firstLog, logLine("First Name"));
    qvtest::WriteFile(secondLog, logLine("First Name"));
    mainwindow::fMainTestAccess::Files(LoadTheProgram()).CallLogPath = firstLog;
    mainwindow::fMain second(ini_, program::ProgramSeams());
    mainwindow::fMainTestAccess::Files(second).CallLogPath = secondLog;

    const phonebookwindow::Phonebook* window = OpenThePhonebook();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->parent(), main_.get());
    window->Seams().NameUpdate("(555) 123-4567", "Petra Lindqvo");
    EXPECT_EQ(qvtest::ReadFile(firstLog), logLine("Petra Lindqvo"));
    EXPECT_EQ(qvtest::ReadFile(secondLog), logLine("First Name"));
}

// A second filling of either window's hook names the hook.
TEST(ProgramSeams, AHookFilledASecondTimeIsRefusedByName) {
    const struct {
        const char* hook;
        std::function<void()> fillTwice;
    } cases[] = {
        {"StartNetwork",
         [] {
             fMainSeams seams;
             program::InstallLanSharing(seams);
             program::InstallLanSharing(seams);
         }},
        {"Phonebook.NameUpdate",
         [] {
             fMainSeams main;
             PhonebookSeams seams;
             historywindow::InstallNameUpdate(main, seams);
             historywindow::InstallNameUpdate(main, seams);
         }},
    };
    for (const auto& c : cases) {
        try {
            c.fillTwice();
            ADD_FAILURE() << "the second filling of " << c.hook << " went through";
        } catch (const std::logic_error& refused) {
            EXPECT_THAT(refused.what(), ::testing::HasSubstr(c.hook));
        }
    }
}

}  // namespace
