// A report whose print file fills the temporary folder (a small disk of
// the test's own) fails in a box of the report's own procedure, or of the
// print engine's where the report writes more than the engine gathers
// before it writes; answered Abort, the report is given up there: no
// preview, and its print file goes at once, not when Reports ends. One row
// for each report and the box it shows.
#include "tests/reports/generator/ReportWindowFixture.h"

#include "tests/reports/generator/FebruaryCalls.h"
#include "tests/support/SmallDisk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdlib>
#include <sys/statvfs.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct GivenUpCase {
    const char* name;
    int tab;
    std::function<void(OptionsPanel&)> choose;
    const char* where;  // the box's line that tells whose it is
};

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class GivenUpReport : public ReportWindowTestBase, public ::testing::WithParamInterface<GivenUpCase> {
protected:
    void TearDown() override {
        ReportWindowTestBase::TearDown();
        if (previousTemp_.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", previousTemp_.c_str(), 1);
    }
    void PrintInto(const std::string& folder) {
        if (const char* t = std::getenv("TMPDIR")) previousTemp_ = t;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }

private:
    std::string previousTemp_;
};

TEST_P(GivenUpReport, AbortAtItsBoxOfAFullDiskLeavesNoPrintFile) {
    if (!qvtest::SmallDisk::Inside()) return qvtest::SmallDisk::RunThisTestInside();
    qvtest::SmallDisk disk(64);
    ASSERT_TRUE(disk.mounted());
    const GivenUpCase& c = GetParam();
    // Logs without a line that raises a box of its own.
    qvtest::WriteFile(dir / "CallLogs.txt", reportstest::FebruaryCallLog());
    qvtest::WriteFile(dir / "BusyLines.log", "02/05/2024,10:00am,10:05am,300,2\r\n"
                                             "02/12/2024,09:55am,10:10am,900,2\r\n"
                                             "02/20/2024,02:00pm,02:30pm,1800,2\r\n");
    Open();
    SelectTab(c.tab);
    SetPeriod("02/01/2024", "02/28/2024");
    c.choose(Panel());
    // Room for the print file's first records, not for the report.
    PrintInto(disk.folder());
    ASSERT_TRUE(disk.FillLeaving(4096));
    for (int i = 0; i < 12; ++i) boxes.Queue(platform::Answer::Abort);
    struct statvfs before {};
    ::statvfs(disk.folder().c_str(), &before);

    window->Run->cmdPrintQuery_Click();

    ASSERT_FALSE(boxes.shown().empty());
    const std::string& told = boxes.shown().front().text;
    EXPECT_EQ(told.rfind("Error 61: Disk full while writing the print file " + disk.folder() + "/VPR", 0), 0u) << told;
    EXPECT_NE(told.find(c.where), std::string::npos) << told;
    EXPECT_EQ(boxes.shown().size(), 1u) << "a box after Abort: " << boxes.shown().back().text;
    EXPECT_EQ(closer.shown, 0) << "a report given up was previewed";
    EXPECT_EQ(FilesIn(disk.folder()), std::vector<std::string>{"filler"}) << "the print file stays after Abort";
    EXPECT_FALSE(std::filesystem::exists(window->PO->PrintFile()));
    struct statvfs after {};
    ::statvfs(disk.folder().c_str(), &after);
    EXPECT_GE(after.f_bfree, before.f_bfree) << "blocks still held";
}

constexpr const char* kGivenUpEnginesBox = "in Class Module TavelPrinter procedure TextOut.";

const GivenUpCase kGivenUpReports[] = {
    {"daily", 1, [](OptionsPanel& p) { p.Option3->click(); }, "in Form fReport procedure Print_DailySummary."},
    {"line_usage", 2, [](OptionsPanel& p) { p.Option3->click(); }, "in Form fReport procedure Print_LineUsage."},
    {"busy_listing", 3, [](OptionsPanel& p) { p.Option1->click(); }, "in Form fReport procedure Print_BusyReport."},
    {"busy_summary", 3, [](OptionsPanel& p) { p.Option2->click(); }, "in Form fReport procedure Print_BusySummary."},
    {"by_line", 8, [](OptionsPanel& p) { p.Combo1->setEditText("2"); }, "in Form fReport procedure Print_Lines."},
    {"by_name", 5, [](OptionsPanel& p) { p.tNameNumber->setText("Petra Lindqvo"); }, kGivenUpEnginesBox},
    {"by_number", 6, [](OptionsPanel& p) { p.tNameNumber->setText("5551234567"); }, kGivenUpEnginesBox},
    {"call_history", 7, [](OptionsPanel& p) { p.chkChart->setChecked(false); }, kGivenUpEnginesBox},
};

INSTANTIATE_TEST_SUITE_P(OwnBoxes, GivenUpReport, ::testing::ValuesIn(kGivenUpReports),
                         [](const ::testing::TestParamInfo<GivenUpCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
