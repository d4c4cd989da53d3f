// Every file the programs write in the group-shared data folder and in the
// user's own folders, with a link another user planted under its name to a
// file of theirs outside: the write refuses the link or replaces it, and
// the file outside is never touched.
#include "monitor/core/calls/CallLogCsv.h"
#include "monitor/core/calls/CallLogFile.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/PhonebookExport.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "monitor/phonebook/dialing/AreaCodeRules.h"
#include "monitor/phonebook/dialing/SpeedDB.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "reports/generator/chart/ChartFile.h"
#include "reports/generator/chart/PictureBox.h"
#include "tests/monitor/core/calls/SampleCall.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TestEnv.h"
#include "wizard/WizardSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

struct PlantedName {
    const char* name;
    // Writes the file under its name in the data folder (folder), as the
    // program that writes it does; exceptions are the writer's own failure.
    std::function<void(const std::string& folder)> write;
    bool userFolder = false;  // the file is in the user's settings folder instead
};

void PrintTo(const PlantedName& c, std::ostream* os) { *os << c.name; }

const char* const kTitle = "Quorvane Verasco";

std::vector<PlantedName> Names() {
    return {
        {"Server.log", [](const std::string&) { modMain::WriteNetLog("HELLO", modMain::LanRole::Server); }},
        {"Client.log", [](const std::string&) { modMain::WriteNetLog("HELLO", modMain::LanRole::Client); }},
        {"LogSMTP.txt", [](const std::string&) { modMain::WriteSMTPLog("220 ready"); }},
        {"LogDownload.txt", [](const std::string&) { modMain::WriteDeviceLog("Download started", true); }},
        {"LogRawData.txt", [](const std::string&) { modMain::WriteDeviceLog("$02 R S", false); }},
        {"ErrorLog.txt", [](const std::string&) { modMain::WriteErrorLog("Error 5"); }},
        {"CallLogs.txt",
         [](const std::string& folder) {
             calls::AppendCallLogLine(folder + "/CallLogs.txt", callstest::SampleCall("Lee"), false);
         }},
        {"CallLogs.csv",
         [](const std::string& folder) {
             qvtest::WriteFile(folder + "/Log.txt", callstest::SampleCall("Lee").Text() + "\r\n");
             std::string error;
             calls::ExportCallLogCsv(folder + "/Log.txt", folder + "/CallLogs.csv", error);
         }},
        {"export.csv",
         [](const std::string& folder) {
             phonebook::Database db{phonebook::PhonebookRecord::NumberFields()};
             DBmodule::CreatePhonebook(db, folder + "/book.dat");
             db.Open(folder + "/book.dat");
             db.AddNew();
             db.SetField("Last", "Lee");
             std::string error;
             phonebook::ExportCSV(db, folder + "/export.csv", error);
         }},
        {"SpeedDB.dat",
         [](const std::string& folder) {
             dialing::SpeedDB(folder + "/SpeedDB.dat").WriteSlots({{1, {"Lee", "5551234567"}}});
         }},
        {"areacodes.dat", [](const std::string& folder) { dialing::AreaCodeRules(folder).Learn("555", "123"); }},
        {"Chart.bmp",
         [](const std::string& folder) {
             PictureBox box;
             box.Cls();
             ChartFile::Save(box, folder);
         }},
        {"Quorvane.ini",
         [](const std::string& folder) {
             platform::profile::WriteString(folder + "/Quorvane.ini", "Options", "Speech", "1");
         }},
        {"quorvane.ini",
         [](const std::string& folder) {
             wizard::WriteWizardSettings(folder + "/quorvane.ini", {{"Ports", "ActiveLines", "4"}});
         }},
        {"Quorvane Verasco.ini",
         [](const std::string&) { platform::userstore::Write(kTitle, "Reports", "LastTab", "2"); }, true},
    };
}

class PlantedLinks : public ::testing::TestWithParam<PlantedName> {};

TEST_P(PlantedLinks, NothingOutsideTheFolderIsTouched) {
    if (const std::string why = qvtest::SecondUserSkipReason(); !why.empty()) GTEST_SKIP() << why;
    const PlantedName& c = GetParam();
    qvtest::TempDir data, outside;
    ASSERT_TRUE(qvtest::ShareWithOfficeGroup(data.path()));
    const std::string folder =
        c.userFolder ? std::filesystem::path(platform::userstore::StorePath(kTitle)).parent_path().string() : data.path();
    std::filesystem::create_directories(folder);
    const std::string victim = outside / "private.txt";
    qvtest::WriteFile(victim, "the other user's own\n");
    ASSERT_EQ(::chown(victim.c_str(), qvtest::kOtherUser, qvtest::kOfficeGroup), 0);
    struct stat before {};
    ASSERT_EQ(::stat(victim.c_str(), &before), 0);
    const std::string path = folder + "/" + c.name;
    ASSERT_TRUE(qvtest::PlantLinkAs(qvtest::kOtherUser, victim, path));
    const auto write = [&] {
        modMain::SetLogFolder(data.path());
        try {
            c.write(data.path());
        } catch (const std::exception&) {
            // The writer gave up on the name: fine, as long as nothing outside changed.
        }
        modMain::SetLogFolder("");
    };
    write();
    EXPECT_EQ(qvtest::ReadFile(victim), "the other user's own\n");
    struct stat after {};
    ASSERT_EQ(::stat(victim.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // Without the link the same write reaches the name: the case wrote
    // where the program writes.
    std::filesystem::remove(path);
    qvtest::WriteFile(path, "");
    write();
    EXPECT_GT(std::filesystem::file_size(path), 0u) << "the write did not reach " << path;
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Names, PlantedLinks, ::testing::ValuesIn(Names()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
