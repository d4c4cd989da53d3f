// The four call detail reports over a small call log, read back from the
// print file as the sequence of texts with their page and place, against
// stored golden files. The log holds calls before the period, a late-written
// call dated before it, a blank line, a garbled line, a line with leading
// blanks, a ring count that is no number, a number that fills its whole
// field, DTMF digits, a call after the period followed by one inside it,
// and a last line without a line break.
//
// QV_UPDATE_GOLDEN=1 writes the golden files anew (into the source tree).
#include "tests/reports/generator/ReportWindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace {

struct Case {
    const char* name;
    int tab;
    bool dtmf;
    std::function<void(OptionsPanel&)> choose;
};

class CallDetailGolden : public ReportWindowTestBase, public ::testing::WithParamInterface<Case> {};

TEST_P(CallDetailGolden, TextsMatchTheGoldenFile) {
    const Case& c = GetParam();
    UseLog("reports/calllog-detail.txt");
    if (c.dtmf) Store("DTMF", "1");
    Open();
    SelectTab(c.tab);
    SetPeriod("03/01/2024", "03/09/2024");
    c.choose(Panel());
    const std::string actual = GoldenText(Preview());
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    EXPECT_EQ(closer.shown, 1);
    ExpectGolden(actual, std::string("reports/detail-") + c.name + ".golden");
}

const Case kCases[] = {
    {"logged-calls", 7, false, [](OptionsPanel& p) { p.Option3->click(); }},
    {"logged-calls-dtmf", 7, true, [](OptionsPanel& p) { p.Option1->click(); }},
    {"abandoned-calls", 4, false,
     [](OptionsPanel& p) {
         p.oInOut[0]->click();
         p.chkUnanswered->setChecked(true);
         p.chkRingCount->setChecked(true);
         p.txtRings->setText("3");
         p.chkNotLasting->setChecked(true);
         p.txtSeconds->setText("60");
     }},
    {"by-name", 5, false,
     [](OptionsPanel& p) {
         p.Option3->click();
         p.tNameNumber->setText("  petra lindqvo ");
     }},
    {"by-name-partial", 5, false,
     [](OptionsPanel& p) {
         p.Option1->click();
         p.tNameNumber->setText("LINDQ");
         p.chkPartial->click();
     }},
    {"by-number", 6, false,
     [](OptionsPanel& p) {
         p.Option3->click();
         p.tNameNumber->setText("555-123-4567;(555) 444 1212");
     }},
};

INSTANTIATE_TEST_SUITE_P(Reports, CallDetailGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
