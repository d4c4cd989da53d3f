// The monitor's wiring as the program ships it: each hook of the main
// window and of the phonebook window filled by the one part that owns it,
// so what a test installs of a part is what the program runs.
#include "ProgramWindowFixture.h"

#include "monitor/mainwindow/history/CallHistorySeams.h"
#include "monitor/phonebook/window/Phonebook.h"
#include "monitor/program/LanWindow.h"
#include "monitor/program/ProgramSeams.h"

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
             PhonebookSeams seams;
             historywindow::InstallNameUpdate(seams);
             historywindow::InstallNameUpdate(seams);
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
