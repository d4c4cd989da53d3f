// Whole office days against the real monitor: a seeded day of calls, starts,
// kills, unplugs and rewrites, then every call the unit saw is looked for
// in the call log. The CI plays a few fixed days; scripts/office-days.sh
// plays any range of seeds, each one alone through QV_OFFICE_DAY_SEED.
#include "tests/monitor/program/office/OfficeDay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

void PlayDay(unsigned seed) {
    officeday::OfficeDay day(officeday::PlanDay(seed));
    const officeday::DayResult result = day.Play();
    if (result.skipped) GTEST_SKIP() << result.whySkipped;
    std::fputs(result.report.c_str(), stdout);
    std::fflush(stdout);
    EXPECT_TRUE(result.Holds()) << "day " << seed << " fails; alone: scripts/office-days.sh " << seed << " " << seed;
}

// The day QV_OFFICE_DAY_SEED names (the script's way in).
TEST(OfficeDay, Seed) {
    const char* seed = std::getenv("QV_OFFICE_DAY_SEED");
    if (seed == nullptr) GTEST_SKIP() << "QV_OFFICE_DAY_SEED names no day";
    PlayDay(static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
}

// Days the CI plays: serial models 1, 2, 3 and 7, an Ethernet unit, a LAN
// client, local midnight; a kill inside a start's download and during the
// set-up, an unplug, another PC's rewrite.
class OfficeDays : public ::testing::TestWithParam<unsigned> {};

TEST_P(OfficeDays, EveryCallIsLoggedOnce) { PlayDay(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Fixed, OfficeDays, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Day" + std::to_string(info.param);
                         });

}  // namespace
