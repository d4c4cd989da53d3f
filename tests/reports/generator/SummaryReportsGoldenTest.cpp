// The statistics, busy-lines, condensed and by-line reports over the small
// call log of the detail reports and a small busy log, read back from the
// print file as the sequence of texts with their page and place (and the
// boxes the unreadable lines raised), against stored golden files. The busy
// log holds a period before the report period, one across midnight stored
// with negative seconds, a blank line, a garbled start time, a record short
// of its line count, and a record after the period followed by one inside.
//
// The day-of-week and line tables are also counted again from the log by
// an awk script, so the golden files cannot hide a wrong count.
//
// QV_UPDATE_GOLDEN=1 writes the golden files anew (into the source tree).
#include "tests/reports/generator/ReportWindowFixture.h"

#include "platform/ProfileFile.h"
#include "reports/generator/ProgramEnd.h"
#include "reports/printengine/SubLib.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QProcess>
#include <QRadioButton>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

namespace {


struct SummaryCase {
    const char* name;
    int tab;
    int lines;  // [Ports] ActiveLines
    bool dtmf;
    std::function<void(OptionsPanel&)> choose;
    bool chart;
};

std::string Escaped(std::string text) {
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.replace(at, 2, "\\n");
    return text;
}

class ReportsOverTheFixtures : public ReportWindowTestBase {
protected:
    void SetUp() override {
        ReportWindowTestBase::SetUp();
        UseLog("reports/calllog-detail.txt");
        qvtest::WriteFile(dir / "BusyLines.log", qvtest::DataFile("reports/busylines.log"));
    }
    void Lines(int count) {
        platform::profile::WriteString(dir / "Quorvane.ini", "Ports", "ActiveLines", std::to_string(count));
    }
    // Runs a report with every box answered Ignore.
    std::vector<PrintFileCommand> Run(const SummaryCase& c) {
        Lines(c.lines);
        if (c.dtmf) Store("DTMF", "1");
        Open();
        SelectTab(c.tab);
        SetPeriod("03/01/2024", "03/09/2024");
        c.choose(Panel());
        for (int i = 0; i < 8; ++i) boxes.Queue(platform::Answer::Ignore);
        return Preview();
    }
    // The printed rows: the texts of each page and line, left to right.
    static std::vector<std::vector<std::string>> Rows(const std::vector<PrintFileCommand>& commands) {
        std::map<std::pair<int, long>, std::vector<std::pair<double, std::string>>> rows;
        for (const auto& c : commands)
            if (c.Cmd == "TEXTOUT") rows[{c.Page, std::lround(c.Y * 1000)}].push_back({c.X, c.Text});
        std::vector<std::vector<std::string>> out;
        for (auto& [place, cells] : rows) {
            std::sort(cells.begin(), cells.end());
            std::vector<std::string> texts;
            for (const auto& cell : cells) texts.push_back(printfile::TrimBoth(cell.second));
            out.push_back(texts);
        }
        return out;
    }
};

class SummaryGolden : public ReportsOverTheFixtures, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(SummaryGolden, TextsMatchTheGoldenFile) {
    const SummaryCase& c = GetParam();
    const std::vector<PrintFileCommand> commands = Run(c);
    std::string actual = GoldenText(commands);
    for (const auto& box : boxes.shown()) actual += "BOX " + box.title + "|" + Escaped(box.text) + "\n";
    EXPECT_EQ(closer.shown, 1);
    const bool image = std::any_of(commands.begin(), commands.end(),
                                   [](const PrintFileCommand& p) { return p.Cmd == "IMAGEOUT"; });
    EXPECT_EQ(image, c.chart);
    EXPECT_FALSE(std::filesystem::exists(dir / "Chart.bmp")) << "the chart file goes with the preview";
    ExpectGolden(actual, std::string("reports/summary-") + c.name + ".golden");
}

const SummaryCase kSummaryCases[] = {
    {"daily", 1, 2, false,
     [](OptionsPanel& p) {
         p.Option3->click();
         OptionsPanel::SetValue(p.chkChart, 1);
     },
     true},
    {"daily-inbound-no-chart", 1, 2, false,
     [](OptionsPanel& p) {
         p.Option1->click();
         OptionsPanel::SetValue(p.chkChart, 0);
     },
     false},
    {"line-usage", 2, 3, false,
     [](OptionsPanel& p) {
         p.Option3->click();
         OptionsPanel::SetValue(p.chkChart, 1);
     },
     true},
    {"busy-listing", 3, 2, false, [](OptionsPanel& p) { p.Option1->click(); }, false},
    {"busy-summary", 3, 2, false, [](OptionsPanel& p) { p.Option2->click(); }, true},
    {"condensed", 7, 2, false,
     [](OptionsPanel& p) {
         p.Option3->click();
         OptionsPanel::SetValue(p.chkChart, 1);
     },
     false},
    {"condensed-inbound", 7, 2, false,
     [](OptionsPanel& p) {
         p.Option1->click();
         OptionsPanel::SetValue(p.chkChart, 1);
     },
     false},
    {"by-line-2", 8, 4, false, [](OptionsPanel& p) { p.Combo1->setEditText("2"); }, false},
    {"by-line-all-dtmf", 8, 3, true, [](OptionsPanel& p) { OptionsPanel::SetValue(p.chkChart, 1); }, false},
};

INSTANTIATE_TEST_SUITE_P(Reports, SummaryGolden, ::testing::ValuesIn(kSummaryCases),
                         [](const ::testing::TestParamInfo<SummaryCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// Counts per day of the week (In, Out, all) and per line 1-3 (In, Out,
// all, seconds) of the lines 03/01/2024 to 03/09/2024 of a call log, as
// the reports walk it: blanks trimmed, blank and undated lines skipped,
// taken from the first line of the period until the first after it.
constexpr const char* kRecount = R"awk(
BEGIN {
    split("Sunday Monday Tuesday Wednesday Thursday Friday Saturday", names, " ")
    split("0 3 2 5 0 3 5 1 4 6 2 4", shift, " ")
}
{ sub(/\r$/, ""); sub(/^ +/, ""); sub(/ +$/, "") }
$0 == "" { next }
substr($0, 1, 10) !~ /^[0-9][0-9]\/[0-9][0-9]\/[0-9][0-9][0-9][0-9]$/ { next }
{
    m = substr($0, 1, 2) + 0; d = substr($0, 4, 2) + 0; y = substr($0, 7, 4) + 0
    key = y * 10000 + m * 100 + d
    if (key > 20240309) exit
    if (!taking && key < 20240301) next
    taking = 1
    if (m < 3) y -= 1
    wd = (y + int(y / 4) - int(y / 100) + int(y / 400) + shift[m] + d) % 7 + 1
    dir = substr($0, 84, 3); gsub(/ /, "", dir)
    all[wd]++
    if (dir == "In") inb[wd]++
    if (dir == "Out") outb[wd]++
    line = substr($0, 80, 3) + 0
    if (line < 1 || line > 3) next
    n = split(substr($0, 88, 7), part, ":"); secs = 0
    for (i = 1; i <= n; i++) secs = secs * 60 + part[i]
    lall[line]++; lsec[line] += secs
    if (dir == "In") lin[line]++
    if (dir == "Out") lout[line]++
}
END {
    for (i = 1; i <= 7; i++) printf "%s %d %d %d\n", names[i], inb[i], outb[i], all[i]
    for (i = 1; i <= 3; i++) printf "Line %d %d %d %d %d\n", i, lin[i], lout[i], lall[i], lsec[i]
}
)awk";

// SIGTERM while a report's preview shows its chart: the preview's loop
// ends, the report runs to its end and its chart file goes, as when the
// user closes the preview; the program then starts no loop again.
TEST_F(ReportsOverTheFixtures, SigtermDuringAChartsPreviewEndsItAndDeletesTheChart) {
    const auto caught = ProgramEnd::CatchExitSignals();
    bool chartShown = false;
    closer.closes = false;
    closer.onShown = [&] {
        if (chartShown) return;
        chartShown = std::filesystem::exists(dir / "Chart.bmp");
        std::raise(SIGTERM);
        // Should the signal end nothing, the preview still closes.
        QTimer::singleShot(10000, [] {
            if (auto* preview = qobject_cast<PreviewForm*>(QApplication::activeModalWidget())) preview->reject();
        });
    };
    const SummaryCase& daily = kSummaryCases[0];
    ASSERT_TRUE(daily.chart);
    Lines(daily.lines);
    Open();
    SelectTab(daily.tab);
    SetPeriod("03/01/2024", "03/09/2024");
    daily.choose(Panel());
    for (int i = 0; i < 8; ++i) boxes.Queue(platform::Answer::Ignore);
    QElapsedTimer took;
    took.start();
    window->Run->cmdPrintQuery_Click();
    EXPECT_GE(closer.shown, 1);
    EXPECT_TRUE(chartShown);
    EXPECT_LT(took.elapsed(), 8000) << "the preview waited for its close";
    EXPECT_TRUE(ProgramEnd::Ending());
    EXPECT_FALSE(std::filesystem::exists(dir / "Chart.bmp"));
    // Once told to end, every loop that starts returns at once, as the
    // program wants; this process goes on with other tests, and an
    // application loop run once lets loops run again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(ReportsOverTheFixtures, StatisticsTablesAgreeWithAnIndependentRecount) {
    // The walker never takes a last line without its line break; the
    // recount is given the complete lines only.
    std::string log = qvtest::DataFile("reports/calllog-detail.txt");
    log.erase(log.rfind('\n') + 1);
    qvtest::WriteFile(dir / "complete.txt", log);
    QProcess awk;
    awk.start("awk", {kRecount, QString::fromStdString(dir / "complete.txt")});
    ASSERT_TRUE(awk.waitForFinished(10000));
    ASSERT_EQ(awk.exitCode(), 0) << awk.readAllStandardError().toStdString();
    std::istringstream expected(awk.readAllStandardOutput().toStdString());

    std::vector<std::string> printed;
    const auto collect = [&](const std::vector<PrintFileCommand>& commands, const std::string& first,
                             std::size_t cells) {
        for (const auto& row : Rows(commands))
            if (row.size() == cells && row[0].rfind(first, 0) == 0) {
                std::string text = row[0];
                for (std::size_t i = 1; i < cells; ++i)
                    text += " " + (i == 4 ? std::to_string(SubLib::DurationToSeconds(row[i])) : row[i]);
                printed.push_back(text);
            }
    };
    const auto days = Run(kSummaryCases[0]);
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        collect(days, day, 4);
    window.reset();
    collect(Run(kSummaryCases[2]), "Line ", 5);
    for (const std::string& row : printed) {
        std::string line;
        ASSERT_TRUE(std::getline(expected, line));
        EXPECT_EQ(row, line);
    }
    EXPECT_EQ(printed.size(), 7u + 3u);
}

}  // namespace
