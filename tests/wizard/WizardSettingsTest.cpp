#include "platform/ProfileFile.h"
#include "tests/support/TestEnv.h"
#include "wizard/WizardSettings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::vector<wizard::SettingWrite> kWrites = {
    {"Network", "Drolm_Attached", "1"},
    {"Ports", "DrolmHardware", " 1"},
    {"Ports", "ActiveLines", "2"},
};

std::string DataFolder() {
    return std::string(std::getenv("QUORVANE_COMMON_APPDATA")) + "/Quorvane Software/Quorvane Verasco";
}

class WizardSettingsFile : public ::testing::Test {
protected:
    WizardSettingsFile() { std::filesystem::create_directories(DataFolder()); }
    ~WizardSettingsFile() override { std::filesystem::remove_all(DataFolder()); }
};

TEST_F(WizardSettingsFile, TheFileIsFoundWhateverItsLetterCase) {
    EXPECT_EQ(wizard::SettingsFilePath(), DataFolder() + "/quorvane.ini");
    qvtest::WriteFile(DataFolder() + "/Quorvane.ini", "[Options]\r\nKeep=yes\r\n");
    EXPECT_EQ(wizard::SettingsFilePath(), DataFolder() + "/Quorvane.ini");

    ASSERT_TRUE(wizard::WriteWizardSettings(wizard::SettingsFilePath(), kWrites));
    EXPECT_EQ(qvtest::ReadFile(DataFolder() + "/Quorvane.ini"),
              "[Options]\r\nKeep=yes\r\n\r\n[Network]\r\nDrolm_Attached=1\r\n\r\n[Ports]\r\n"
              "DrolmHardware= 1\r\nActiveLines=2\r\n");
    EXPECT_FALSE(std::filesystem::exists(DataFolder() + "/quorvane.ini"));
}

TEST_F(WizardSettingsFile, AFailedWriteIsReportedAndLeavesNoFile) {
    // A folder that is a plain file cannot hold the settings file, even for
    // a privileged user.
    const std::string blocker = DataFolder() + "/blocker";
    qvtest::WriteFile(blocker, "");
    EXPECT_FALSE(wizard::WriteWizardSettings(blocker + "/quorvane.ini", kWrites));
    EXPECT_EQ(qvtest::ReadFile(blocker), "");
}

// A settings file past the file-size limit (an old one, grown by other
// tools): the wizard's write fails and the file is as it was, not cut back
// to the limit by the putting back of what it held.
TEST_F(WizardSettingsFile, AWriteFailedByTheFileSizeLimitLeavesTheFileWhole) {
    const std::string ini = DataFolder() + "/quorvane.ini";
    std::string text = "[Options]\r\n";
    for (int i = 0; text.size() < 8192; ++i) text += "Key" + std::to_string(i) + "=kept by an older tool\r\n";
    qvtest::WriteFile(ini, text);
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // as the wizard does
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(wizard::WriteWizardSettings(ini, kWrites) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail";
    EXPECT_EQ(qvtest::ReadFile(ini), text);
}

}  // namespace
