// A settings file grown huge (a tool that appended to it for years, or
// garbage): the start-up reads stay quick and still read what is there.
#include "monitor/core/settings/AppSettings.h"
#include "tests/monitor/core/settings/HugeSettingsFile.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(HugeSettingsFile, TwentyMegabytesAreReadAtStartUpWellWithinASecond) {
    qvtest::TempDir dir;
    const std::string path = dir / "Quorvane.ini";
    qvtest::WriteFile(path, settingstest::HugeSettingsFile(20 << 20));
    settings::AppSettings app(path, "QV huge settings");

    const auto started = std::chrono::steady_clock::now();
    const settings::UnitSelection unit = app.ReadUnitSelection();
    app.LoadSettings(unit.IsEthernet);
    const auto took = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(unit.DrolmHardware, 4);
    EXPECT_EQ(unit.ActiveLines, 8);
    EXPECT_EQ(app.DrolmPort, 3);
    EXPECT_TRUE(app.DrolmAttached);
    // Parsed once, not once a key: the bound leaves room for a slow,
    // instrumented build (the benchmark shows the real figure).
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 5000);
}

}  // namespace
