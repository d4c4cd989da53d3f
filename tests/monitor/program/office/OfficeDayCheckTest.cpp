// The office day's own parts, without a monitor: the verdict on a call log
// against the unit's ledger, and the days a seed draws. The day must never
// blame the monitor for what the day did.
#include "tests/monitor/program/office/CallLogOracle.h"
#include "tests/monitor/program/office/DayPlan.h"
#include "tests/monitor/mainwindow/CallLogColumns.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using officeday::CheckCallLog;
using officeday::LedgerCall;

// A call of the unit's: in on line 2 from (555) 201-0001 at 9:05 pm.
LedgerCall Call(const std::string& id, bool answered, int kept, int whole, const std::string& time = "21:05") {
    LedgerCall call;
    call.id = id;
    call.line = 2;
    call.answered = answered;
    call.keptSeconds = kept;
    call.wholeSeconds = whole;
    call.number = "5552010001";
    call.date = "03/14/2026";
    call.time = time;
    return call;
}

std::string Line(const std::string& when, const std::string& duration, bool answered, const std::string& line = "2",
                 const std::string& type = "In") {
    return "03/14/2026 " + when +
           mainwindow::testing::LogTail("(555) 201-0001", "Anna Berg", line, type, duration, answered ? "Yes" : "", "1");
}

struct LogCase {
    const char* name;
    LedgerCall call;
    std::string log;
    std::size_t findings;
};

class CallLogVerdict : public ::testing::TestWithParam<LogCase> {};

TEST_P(CallLogVerdict, FindsWhatIsWrong) {
    const LogCase& c = GetParam();
    const officeday::Verdict verdict = CheckCallLog({c.call}, c.log);
    std::string said;
    for (const officeday::Finding& finding : verdict.findings) said += finding.text + "\n";
    EXPECT_EQ(verdict.findings.size(), c.findings) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallLogVerdict,
    ::testing::Values(LogCase{"Logged", Call("c1", true, 65, 70), Line("09:05pm", "01:05", true), 0},
                      LogCase{"AMinuteLate", Call("c1", true, 65, 70), Line("09:06pm", "01:06", true), 0},
                      LogCase{"TwoMinutesLate", Call("c1", true, 65, 70), Line("09:07pm", "01:05", true), 1},
                      LogCase{"Missing", Call("c1", true, 65, 70), "", 1},
                      LogCase{"Twice", Call("c1", true, 65, 70),
                              Line("09:05pm", "01:05", true) + Line("09:05pm", "01:04", true), 1},
                      LogCase{"CutShort", Call("c1", true, 65, 70), Line("09:05pm", "00:40", true), 1},
                      LogCase{"NotAnsweredAsTheUnitKeptIt", Call("c1", false, 0, 12), Line("09:05pm", "00:00", false), 0},
                      LogCase{"NotAnsweredAsThePcSawItRing", Call("c1", false, 0, 12), Line("09:05pm", "00:13", false), 0},
                      LogCase{"AnsweredForNone", Call("c1", false, 0, 12), Line("09:05pm", "00:12", true), 1},
                      // Answered and ended within half a second: the unit
                      // keeps no second, which reads as no answer.
                      LogCase{"AnsweredForNoSecond", Call("c1", true, 0, 3), Line("09:05pm", "00:00", false), 0},
                      LogCase{"OnAnotherLine", Call("c1", true, 65, 70), Line("09:05pm", "01:05", true, "3"), 1},
                      LogCase{"NoCallOfTheUnits", Call("c1", true, 65, 70),
                              Line("09:05pm", "01:05", true) +
                                  "03/14/2026 09:05pm" +
                                  mainwindow::testing::LogTail("(212) 555-0104", "Dev Patel", "1", "In", "00:10", "Yes", "1"),
                              1}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// Two tries of one caller in one minute, the second answered: each has its
// line, whichever order the log has them in.
TEST(CallLogVerdictOfTries, EachTryFindsItsOwnLine) {
    const std::vector<LedgerCall> calls = {Call("c1", false, 0, 8), Call("c2", true, 30, 33)};
    EXPECT_TRUE(CheckCallLog(calls, Line("09:05pm", "00:30", true) + Line("09:05pm", "00:00", false)).Holds());
    EXPECT_TRUE(CheckCallLog(calls, Line("09:05pm", "00:08", false) + Line("09:05pm", "00:31", true)).Holds());
}

// Three answered calls of one caller in a minute, 2, 3 and 1 s long, and
// a log with a line of 1 s and one of 3 s: the call missing is the 2 s
// one, not the first in the ledger that a line could pass for.
TEST(CallLogVerdictOfTries, TheMissingTryIsTheOneWhoseLengthNoLineHas) {
    const std::vector<LedgerCall> calls = {Call("c1", true, 2, 3), Call("c2", true, 3, 4), Call("c6", true, 1, 2)};
    const officeday::Verdict verdict = CheckCallLog(calls, Line("09:05pm", "00:01", true) + Line("09:05pm", "00:03", true));
    ASSERT_EQ(verdict.findings.size(), 1u);
    EXPECT_EQ(verdict.findings[0].kind, officeday::Finding::Missing);
    EXPECT_EQ(verdict.findings[0].call, "c1");
}

// A call the log lacks, and another call of the number on another line
// logged twice (cut at an unplug, then whole): the second line is that
// call's duplicate, not the lacking call logged on the wrong line.
TEST(CallLogVerdictOfTries, ASecondLineOfALoggedCallIsItsDuplicate) {
    LedgerCall other = Call("c20", true, 6, 8, "21:06");
    other.line = 1;
    const officeday::Verdict verdict =
        CheckCallLog({Call("c9", true, 2, 3), other},
                     Line("09:06pm", "00:02", true, "1") + Line("09:06pm", "00:06", true, "1"));
    ASSERT_EQ(verdict.findings.size(), 2u);
    EXPECT_EQ(verdict.findings[0].kind, officeday::Finding::Missing);
    EXPECT_EQ(verdict.findings[0].call, "c9");
    EXPECT_EQ(verdict.findings[1].kind, officeday::Finding::Duplicate);
    EXPECT_EQ(verdict.findings[1].call, "c20");
}

// A call that began at 11:59 pm is dated by its start, not by the day it
// ended on.
TEST(CallLogVerdictOfTries, ACallAcrossMidnightIsDatedByItsStart) {
    const LedgerCall call = Call("c1", true, 20, 25, "23:59");
    EXPECT_TRUE(CheckCallLog({call}, Line("11:59pm", "00:20", true)).Holds());
    EXPECT_FALSE(CheckCallLog({call}, "03/15/2026 11:59pm" +
                                          mainwindow::testing::LogTail("(555) 201-0001", "Anna Berg", "2", "In", "00:20",
                                                                       "Yes", "1"))
                     .Holds());
}

// A call the log may lack (a LAN client's log) is no failure, but twice is.
TEST(CallLogVerdictOfTries, ACallTheLogMayLackMayStillNotBeThereTwice) {
    const std::vector<LedgerCall> calls = {Call("c1", true, 65, 70)};
    EXPECT_TRUE(CheckCallLog(calls, "", {"c1"}).Holds());
    EXPECT_FALSE(CheckCallLog(calls, Line("09:05pm", "01:05", true) + Line("09:05pm", "01:05", true), {"c1"}).Holds());
}

// A call the log may lack does not take the line of one it must hold: the
// client's log has two lines of a caller, and the two calls it listened to
// are both there, the one it did not listen to is not.
TEST(CallLogVerdictOfTries, ACallTheLogMayLackTakesNoLineOfOneItMustHold) {
    const std::vector<LedgerCall> calls = {Call("c3", false, 0, 2), Call("c6", false, 0, 2), Call("c7", false, 0, 2)};
    EXPECT_TRUE(CheckCallLog(calls, Line("09:05pm", "00:02", false) + Line("09:05pm", "00:02", false), {"c3"}).Holds());
}

// Every day a seed draws is one the unit can play: each call begins once,
// on a line no other call holds then, and ends; the PC starts and is
// ended in turn, the last start waits for its erase.
TEST(OfficeDayPlans, EveryDayIsPlayable) {
    using officeday::Act;
    for (unsigned seed = 1; seed <= 500; ++seed) {
        const officeday::DayPlan plan = officeday::PlanDay(seed);
        std::map<std::string, int> open;
        std::set<int> busy;
        bool pcOn = false;
        for (const officeday::Step& step : plan.steps) {
            if (step.act == Act::Call || step.act == Act::Dial) {
                ASSERT_FALSE(busy.count(step.line)) << "day " << seed << ": " << Describe(step);
                ASSERT_GE(step.line, 1);
                ASSERT_LE(step.line, plan.unit.lines);
                busy.insert(step.line);
                open[step.text] = step.line;
            } else if (step.act == Act::End) {
                ASSERT_TRUE(open.count(step.text)) << "day " << seed << ": " << Describe(step);
                busy.erase(open[step.text]);
                open.erase(step.text);
            } else if (step.act == Act::Answer) {
                ASSERT_TRUE(open.count(step.text)) << "day " << seed << ": " << Describe(step);
            } else if (step.act == Act::StartPc) {
                ASSERT_FALSE(pcOn) << "day " << seed;
                pcOn = true;
            } else if (step.act == Act::Term || step.act == Act::Kill) {
                pcOn = false;
            }
        }
        EXPECT_TRUE(open.empty()) << "day " << seed << " leaves calls under way";
        ASSERT_GE(plan.steps.size(), 2u);
        EXPECT_EQ(plan.steps[plan.steps.size() - (plan.lan == officeday::LanClient::None ? 1 : 2)].act, Act::Term);
        EXPECT_EQ(officeday::DescribeDay(officeday::PlanDay(seed)), officeday::DescribeDay(plan));
    }
}

}  // namespace
