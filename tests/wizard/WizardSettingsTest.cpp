#include "platform/ProfileFile.h"
#include "tests/support/TestEnv.h"
#include "wizard/WizardSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

}  // namespace
