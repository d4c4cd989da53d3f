/*
 * Tests map operating-system product names to version codes through WinVersion, read an IDE flag
 * from the environment, and bring a minimized window forward. They also check Network's IP prefix
 * and share type names, and that the share routines only log that no share was made.
 */
#include "common/DataFolders.h"
#include "common/Network.h"
#include "common/WinVersion.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A product name and the code ClassifyProductName must return for it.
struct ProductCase {
    const char* name;
    int code;
};

// Codes are chosen by substrings tested in a fixed order, with exact letter case. Text that
// matches none, whether empty, lower-case or another system's name, gives 1.
TEST(WinVersion, ProductNames) {
    const std::vector<ProductCase> cases = {
        {"Microsoft Windows XP", 3},
        {"Windows Vista (TM) Business", 8},
        {"Windows 7 Professional", 9},
        {"Windows 8.1 Pro", 10},
        {"Windows 10 Pro", 11},
        {"Windows Server 2016 Standard", 1},
        {"Windows Server 2008 R2", 8},
        {"Windows Server 2003", 3},
        {"Windows Server 2012 R2", 10},
        {"Windows Server Technical Preview", 11},
        {"Windows 98", 2},
        {"Windows 2000", 1},
        {"Windows 98 build 2000", 2},  // "98" is tested first
        {"windows xp", 1},             // exact letter case
        {"", 1},
        {"Debian GNU/Linux 12", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(WinVersion::ClassifyProductName(c.name), c.code) << c.name;
}

// On this platform both the call and the stored WinVer give 11, the code the newest names map to.
TEST(WinVersion, OurPlatformIsTheNewest) {
    EXPECT_EQ(WinVersion::GetWinVersion(), 11);
    EXPECT_EQ(WinVersion::WinVer, 11);
}

// InIDE is true only when the variable holds "1"; absent or "0" gives false. The variable is
// removed at the end so later tests do not see it.
TEST(WinVersion, InIDEOnlyWhenAsked) {
    ::unsetenv("QUORVANE_IN_IDE");
    EXPECT_FALSE(WinVersion::InIDE());
    ::setenv("QUORVANE_IN_IDE", "0", 1);
    EXPECT_FALSE(WinVersion::InIDE());
    ::setenv("QUORVANE_IN_IDE", "1", 1);
    EXPECT_TRUE(WinVersion::InIDE());
    ::unsetenv("QUORVANE_IN_IDE");
}

TEST(WinVersion, ForceForegroundShowsAndRestores) {
    // A null window gives false, and a minimized one is shown and restored.
    EXPECT_FALSE(WinVersion::ForceForeground(nullptr));
    QWidget window;
    window.showMinimized();
    EXPECT_TRUE(WinVersion::ForceForeground(&window));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

// IPPrefix keeps the first three dot-separated parts and pads missing ones as empty, so each
// result here has two dots.
TEST(Network, IPPrefix) {
    EXPECT_EQ(Network::IPPrefix("192.168.1.20"), "192.168.1");
    EXPECT_EQ(Network::IPPrefix("10.1.2.3"), "10.1.2");
    EXPECT_EQ(Network::IPPrefix("10"), "10..");
    EXPECT_EQ(Network::IPPrefix(""), "..");
    EXPECT_EQ(Network::IPPrefix("1.2"), "1.2.");
    EXPECT_EQ(Network::IPPrefix("1.2.3"), "1.2.3");
}

// Types 0 to 3 and the two high flag bits have names; any other value, such as 5, gives empty
// text.
TEST(Network, ShareTypeNames) {
    EXPECT_EQ(Network::ShareTypeName(0), "Disk drive");
    EXPECT_EQ(Network::ShareTypeName(1), "Print queue");
    EXPECT_EQ(Network::ShareTypeName(2), "Communication device");
    EXPECT_EQ(Network::ShareTypeName(3), "Interprocess communication (IPC)");
    EXPECT_EQ(Network::ShareTypeName(0x40000000u), "Temporary share");
    EXPECT_EQ(Network::ShareTypeName(0x80000000u), "Special share");
    EXPECT_EQ(Network::ShareTypeName(5), "");
}

// The startup log hook collects lines: ShareDataFolder writes one and AddShare another. The hook
// is cleared before the checks so later logging is not captured.
TEST(Network, NoShareIsEverCreated) {
    std::vector<std::string> lines;
    DataFolders::SetStartupLog([&](const std::string& line) { lines.push_back(line); });
    Network::ShareDataFolder();
    EXPECT_EQ(Network::AddShare("\\\\PC", "/x", "S", "", ""), Network::kShareNotCreated);
    DataFolders::SetStartupLog(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Network share \"Quorvane Verasco\" of " + DataFolders::DataPath() +
                            " not created: share the data folder as an administrator.");
    EXPECT_EQ(Network::CheckShare(), Network::kNotShared);
}

}  // namespace
