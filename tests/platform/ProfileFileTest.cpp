#include "platform/ProfileFile.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ProfileFile, ReadsWindowsLayoutFile) {
    qvtest::TempDir dir;
    const std::string path = dir / "Quorvane.ini";
    qvtest::WriteFile(path, "[Ports]\r\nDrolmHardware= 3\r\nactivelines=-1\r\n[OPTIONS]\r\nName =  Bob  \r\n");
    EXPECT_EQ(profile::ReadInt(path, "ports", "DROLMHARDWARE", 0), 3);
    EXPECT_EQ(profile::ReadInt(path, "Ports", "ActiveLines", 4), -1);
    EXPECT_EQ(profile::ReadInt(path, "Ports", "Missing", 4), 4);
    EXPECT_EQ(profile::ReadString(path, "Options", "name", "x", 255), "Bob");
    EXPECT_EQ(profile::ReadString(path, "Options", "name", "x", 3), "Bo");
}
