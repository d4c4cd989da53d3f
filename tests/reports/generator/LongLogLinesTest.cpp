// Every report over logs that hold lines of 4 MB, longer than any record:
// one that begins as a call of the period does and runs on in digits, one
// of letters with no date at all. Each such line is skipped as a line that
// cannot be read; a box that names one quotes no more than a log line
// holds, and the report gives what it gives without those lines.
#include "tests/reports/generator/ReportWindowFixture.h"

#include "reports/generator/walker/LogWalker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFourMegabytes = 4u << 20;

struct LongLineCase {
    const char* name;
    int tab;
    std::function<void(OptionsPanel&)> choose;
};

// The fixture's lines with the long ones after its second and third
// lines (within the report period of the third).
std::string WithLongLines(const std::string& log, const std::string& recordHead) {
    std::string out;
    std::size_t at = 0;
    for (int line = 1; line <= 3; ++line) {
        const std::size_t end = log.find('\n', at) + 1;
        out += log.substr(at, end - at);
        at = end;
        if (line == 2) out += std::string(kFourMegabytes, 'x') + "\r\n";
        if (line == 3) out += recordHead + std::string(kFourMegabytes, '7') + "\r\n";
    }
    return out + log.substr(at);
}

class LongLogLines : public ReportWindowTestBase, public ::testing::WithParamInterface<LongLineCase> {
protected:
    // The texts the report prints with every box answered Ignore.
    std::vector<std::string> Report() {
        window.reset();
        boxes.Clear();
        Open();
        SelectTab(GetParam().tab);
        SetPeriod("03/01/2024", "03/09/2024");
        GetParam().choose(Panel());
        for (int i = 0; i < 12; ++i) boxes.Queue(platform::Answer::Ignore);
        return Texts(Preview());
    }
};

TEST_P(LongLogLines, AreSkippedAndQuotedNoLongerThanALogLine) {
    const std::string log = qvtest::DataFile("reports/calllog-detail.txt");
    const std::string busy = qvtest::DataFile("reports/busylines.log");
    qvtest::WriteFile(dir / "CallLogs.txt", log);
    qvtest::WriteFile(dir / "BusyLines.log", busy);
    const std::vector<std::string> clean = Report();
    ASSERT_FALSE(clean.empty());
    const std::size_t cleanBoxes = boxes.shown().size();

    qvtest::WriteFile(dir / "CallLogs.txt",
                      WithLongLines(log, "03/01/2024 09:05am     (555) 123-4567 Petra Lindqvo"
                                         "                            1   In     2:41 Yes   2 "));
    qvtest::WriteFile(dir / "BusyLines.log", WithLongLines(busy, "03/03/2024,09:55am,10:10am,900,4"));
    EXPECT_EQ(Report(), clean) << "a long line was reported as a call";
    EXPECT_EQ(closer.shown, 2);
    for (const auto& box : boxes.shown()) {
        EXPECT_LT(box.text.size(), kLongestLogLine + 400) << box.text.substr(0, 400);
        EXPECT_EQ(box.text.find("xxxxxxxxxx" + std::string(kLongestLogLine, 'x')), std::string::npos);
    }
    // The reports that show a box for a line they cannot read show one for
    // each long line too; the others pass over them as they pass over any.
    EXPECT_GE(boxes.shown().size(), cleanBoxes);
}

const LongLineCase kLongLineReports[] = {
    {"daily", 1, [](OptionsPanel& p) { p.Option3->click(); }},
    {"line_usage", 2, [](OptionsPanel& p) { p.Option3->click(); }},
    {"busy_listing", 3, [](OptionsPanel& p) { p.Option1->click(); }},
    {"busy_summary", 3, [](OptionsPanel& p) { p.Option2->click(); }},
    {"abandoned", 4, [](OptionsPanel& p) { OptionsPanel::SetValue(p.chkUnanswered, 1); }},
    {"by_name", 5,
     [](OptionsPanel& p) {
         p.tNameNumber->setText("Petra Lindqvo");
         p.chkPartial->setChecked(true);
     }},
    {"by_number", 6, [](OptionsPanel& p) { p.tNameNumber->setText("5551234567"); }},
    {"call_history", 7, [](OptionsPanel& p) { OptionsPanel::SetValue(p.chkChart, 0); }},
    {"condensed", 7, [](OptionsPanel& p) { OptionsPanel::SetValue(p.chkChart, 1); }},
    {"by_line", 8, [](OptionsPanel& p) { p.Combo1->setEditText("1"); }},
};

INSTANTIATE_TEST_SUITE_P(EveryReport, LongLogLines, ::testing::ValuesIn(kLongLineReports),
                         [](const ::testing::TestParamInfo<LongLineCase>& info) {
                             return std::string(info.param.name);
                         });

// What the reader holds of such a line: its beginning, one character more
// than a record may have, and then the next line as usual.
TEST(LogFileReader, GivesTheBeginningOfALineLongerThanAnyRecord) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    const std::string head = "03/01/2024 09:05am" + std::string(kLongestLogLine, ' ');
    for (const std::size_t length : {kLongestLogLine + 1, std::size_t{3} << 20, kFourMegabytes}) {
        qvtest::WriteFile(path, "first\r\n" + (head + std::string(length, '7')).substr(0, length) + "\r\n  next  \r\n" +
                                    std::string(length, 'y'));
        LogFileReader reader(path);
        EXPECT_EQ(reader.NextLine(), "first");
        const auto line = reader.NextLine();
        ASSERT_TRUE(line.has_value());
        // (Compared in parts that print readably when they differ.)
        EXPECT_EQ(line->size(), kLongestLogLine + 1) << length;
        EXPECT_EQ(line->substr(0, kLongestLogLine + 1), head.substr(0, kLongestLogLine + 1)) << length;
        EXPECT_EQ(reader.NextLine(), "next");
        EXPECT_EQ(reader.NextLine(), std::nullopt) << "a last line without its line break";
    }
}

}  // namespace
