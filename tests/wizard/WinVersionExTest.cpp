/*
 * Checks that wizard::WinVersionCode maps a major, minor and platform id to the wizard's version
 * code. It also checks that wizard::UsesFlatButtons returns true for code 6 and false for 7 and
 * 998, and that wizard::GetWinVersionEx reports 8 on the machine running the test.
 */
#include "wizard/WinVersionEx.h"

#include <gtest/gtest.h>

namespace {

using wizard::kPlatformNT;
using wizard::kPlatformWindows;

struct VersionCase {
    int major, minor, platformId, code;
};

TEST(WizardWinVersionEx, VersionsMapToTheirCodes) {
    // Each row pairs a version with its expected code; some rows expect 998 or 999, such as 4.0 on
    // platform 0 and 10.0 on NT.
    const VersionCase cases[] = {
        {3, 51, kPlatformNT, 4},      {4, 0, kPlatformWindows, 1}, {4, 0, kPlatformNT, 5},
        {4, 0, 0, 998},               {4, 10, kPlatformWindows, 2}, {4, 90, kPlatformWindows, 3},
        {4, 20, kPlatformWindows, 999}, {5, 0, kPlatformNT, 6},     {5, 1, kPlatformNT, 7},
        {5, 2, kPlatformNT, 998},     {6, 0, kPlatformNT, 8},       {6, 2, kPlatformNT, 8},
        {10, 0, kPlatformNT, 999},    {2, 0, kPlatformNT, 999},
    };
    // The streamed text names the failing row, so one failure does not hide which version broke.
    for (const auto& c : cases)
        EXPECT_EQ(wizard::WinVersionCode(c.major, c.minor, c.platformId), c.code)
            << c.major << "." << c.minor << " platform " << c.platformId;
}

TEST(WizardWinVersionEx, OnlyOldSystemsGetFlatButtons) {
    EXPECT_TRUE(wizard::UsesFlatButtons(6));
    EXPECT_FALSE(wizard::UsesFlatButtons(7));
    EXPECT_FALSE(wizard::UsesFlatButtons(998));
    // This system counts as a current one.
    EXPECT_EQ(wizard::GetWinVersionEx(), 8);
}

}  // namespace
