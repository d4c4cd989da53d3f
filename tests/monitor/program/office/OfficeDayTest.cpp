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

// Days the CI plays, about a minute each: serial models 7 (day 1), 1 (14),
// 2 (17) and 3 (20), an Ethernet unit (18, 24); a LAN client on the shared
// log (1, 17), local midnight (17, 18, 24); SIGKILL inside a start's
// download (14), SIGTERM while the unit is set up (18) and after a replug's
// set-up (1); a start killed at a call-log write (14); unplugs, one inside
// a download (17, 20); a unit that pauses in its download (20); another
// PC's rewrite holding the lock (17); calls under way across a restart that
// end once its download is over (17, 18); a last start whose unit keeps one
// call, one across midnight that the monitor before it logged (24).
class OfficeDays : public ::testing::TestWithParam<unsigned> {};

TEST_P(OfficeDays, EveryCallIsLoggedOnce) { PlayDay(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Fixed, OfficeDays, ::testing::Values(1u, 14u, 17u, 18u, 20u, 24u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Day" + std::to_string(info.param);
                         });

}  // namespace
