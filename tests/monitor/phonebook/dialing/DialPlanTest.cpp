// The dial decision: prefix, long-distance 1, ten-digit local dialing and
// the learned rules, and the captions of the dial-format choice.
#include "monitor/phonebook/dialing/DialPlan.h"

#include "common/LIB.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace dialing {
namespace {

// One row of the dial table. An empty dialString means the plan must be cancelled, and asked says
// whether the format question must be put.
struct PlanCase {
    const char* what;
    LocalDialing local;
    std::set<std::string> localExchanges;  // the learned rules, as six digits
    const char* number;
    bool asGiven;
    const char* answer;  // the dial-format choice, when asked
    const char* dialString;  // "" when cancelled
    bool asked;
};
// The case's name in the test's listing.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.what; }

// Codes not given default to four "0" entries. The "no local code set" row shows that these count
// as no local code.
LocalDialing Local(const char* prefix, bool on, std::array<std::string, 4> codes = {"0", "0", "0", "0"}) {
    return {prefix, on, codes};
}

class PlanDialTable : public ::testing::TestWithParam<PlanCase> {};

// The learned rules are given as a predicate over six digits. The question is answered with the
// row's answer, and each call is recorded.
TEST_P(PlanDialTable, DialsWhatTheRulesSay) {
    const PlanCase& c = GetParam();
    std::vector<std::string> asked;
    const DialPlan plan = PlanDial(
        c.local, c.number, c.asGiven, [&](const std::string& six) { return c.localExchanges.count(six) > 0; },
        [&](const std::string& digits) {
            asked.push_back(digits);
            return std::string(c.answer);
        });
    // Cancellation is expected exactly when the row's dialString is empty, and the dial string is
    // checked only otherwise.
    EXPECT_EQ(plan.cancelled, std::string(c.dialString).empty()) << c.what;
    if (!plan.cancelled) {
        EXPECT_EQ(plan.dialString, c.dialString) << c.what;
    }
    // The question must come up only in the rows that expect it.
    EXPECT_EQ(!asked.empty(), c.asked) << c.what;
}

const std::array<std::string, 4> k555{"555", "0", "0", "0"};

// Traced: with prefix 9 and ten-digit dialing off, "(555) 123-4567" gives 9, then 1, then the ten
// digits. In area 555 a learned exchange dials ten digits without asking, while an unknown one
// asks. The answer's format picks ten digits, seven digits or a leading 1, and "abort" cancels.
// Numbers taken as given skip every rule and keep only their digits.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PlanDialTable,
    ::testing::Values(
        PlanCase{"long distance with prefix 9", Local("9", false), {}, "(555) 123-4567", false, "", "915551234567",
                 false},
        PlanCase{"only the prefix's digits", Local("9,", false), {}, "555-1234", false, "", "95551234", false},
        PlanCase{"seven digits unchanged", Local("", false), {}, "555-1234", false, "", "5551234", false},
        PlanCase{"other area code gets 1", Local("", true, k555), {}, "6661234567", false, "", "16661234567",
                 false},
        PlanCase{"learned exchange", Local("", true, k555), {"555123"}, "5551234567", false, "", "5551234567",
                 false},
        PlanCase{"asked: ten digits", Local("9", true, k555), {}, "(555) 123-4567", false, "(555) 123-4567",
                 "95551234567", true},
        PlanCase{"asked: seven digits", Local("9", true, k555), {}, "5551234567", false, "123-4567", "91234567",
                 true},
        PlanCase{"asked: with 1", Local("", true, k555), {}, "5551234567", false, "+1 (555) 123-4567",
                 "15551234567", true},
        PlanCase{"asked: cancelled", Local("", true, k555), {}, "5551234567", false, "abort", "", true},
        PlanCase{"no local code set", Local("", true), {}, "5551234567", false, "", "15551234567", false},
        PlanCase{"a code of its own length", Local("", true, {"0", "55", "0", "0"}), {}, "5551234567", false,
                 "abort", "", true},
        PlanCase{"eleven digits with 1 keep one 1", Local("9", false), {}, "1 (555) 123-4567", false, "",
                 "915551234567", false},
        PlanCase{"eleven digits with 1, other area", Local("", true, k555), {}, "16661234567", false, "",
                 "16661234567", false},
        PlanCase{"international 011", Local("", false), {}, "011 44 20 7946 0958", false, "", "011442079460958",
                 false},
        PlanCase{"twelve digits get 1", Local("", false), {}, "555123456789", false, "", "1555123456789", false},
        PlanCase{"speed dial: no rule applies", Local("9", true, k555), {}, "(555) 123-4567", true, "",
                 "95551234567", false},
        PlanCase{"speed dial: only digits reach the modem", Local("9", false), {}, "555-0100;ATH\r+++", true, "",
                 "95550100", false}));

TEST(PlanDial, TheNumberShownIsTheDigitsOrTheChoice) {
    const auto never = [](const std::string&) { return false; };
    // A null question callback is passed where the plan never asks. The shown number is the bare
    // digits, or the raw text when the number is taken as given.
    EXPECT_EQ(PlanDial(Local("9", false), "(555) 123-4567", false, never, nullptr).number, "5551234567");
    EXPECT_EQ(PlanDial(Local("9", false), "555-0100 desk", true, never, nullptr).number, "555-0100 desk");
    const auto choice = [](const std::string&) { return std::string("123-4567"); };
    // When the question is asked, the shown number is the chosen answer.
    EXPECT_EQ(PlanDial(Local("", true, k555), "5551234567", false, never, choice).number, "123-4567");
}

TEST(DialFormatCaptions, ComeFromTheDigitsWhateverTheMask) {
    const LocalDialing local = Local("", true, k555);
    DialFormatCaptions c = CaptionsFor(local, "5551234567");
    EXPECT_EQ(c.longDistance, "+1 (555) 123-4567");
    EXPECT_EQ(c.tenDigits, "(555) 123-4567");
    EXPECT_EQ(c.local, "123-4567");
    EXPECT_EQ(c.exchangeRule, "Always dial 555-123-xxxx as 10 digits");
    EXPECT_EQ(c.areaCodeRule, "Always dial area code 555 as 10 digits");

    // The display mask is process-wide, so it is put back right after computing the captions. The
    // captions already hold the values under the dotted mask.
    LIB::SetDisplayMask("@@@.@@@.@@@@");
    c = CaptionsFor(local, "5551234567");
    LIB::SetDisplayMask("(@@@) @@@-@@@@");
    // Only the ten-digit caption follows the mask, while the local and rule captions are built
    // from the digits.
    EXPECT_EQ(c.tenDigits, "555.123.4567");
    EXPECT_EQ(c.local, "123-4567");
    EXPECT_EQ(c.exchangeRule, "Always dial 555-123-xxxx as 10 digits");

    // The local number follows the local code's own length.
    EXPECT_EQ(CaptionsFor(Local("", true, {"0", "55", "0", "0"}), "5551234567").local, "51234567");
}

}  // namespace
}  // namespace dialing
