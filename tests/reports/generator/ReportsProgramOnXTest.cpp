// The built Reports as the monitor starts it, on the X desktop: a user
// previews a report whose print file stops at the file-size limit and
// answers the box of the failed write with Abort. The report is given up
// there and its print file goes at once, while Reports stays open for the
// next report.
#include "platform/UserStore.h"
#include "reports/generator/ReportState.h"
#include "tests/reports/generator/FebruaryCalls.h"
#include "tests/support/ProgramOnX.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

using qvtest::XServerView;

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().string());
    return names;
}

std::string TextOf(const std::string& path) { return std::filesystem::exists(path) ? qvtest::ReadFile(path) : ""; }

TEST(ReportsProgramOnX, AReportGivenUpWithAbortLeavesNoPrintFileWhileReportsRuns) {
    QV_REQUIRE_X_DESKTOP();
    qvtest::TempDir dir;
    const std::string temp = dir / "tmp", data = dir / "data", boxes = dir / "boxes.log", answers = dir / "answers";
    std::filesystem::create_directories(temp);
    std::filesystem::create_directories(data);
    qvtest::WriteFile(data + "/CallLogs.txt", reportstest::FebruaryCallLog());
    qvtest::WriteFile(answers, "Abort\n");
    // What the monitor stores before it starts Reports, and the detail
    // report of the month chosen the last time.
    platform::userstore::DeleteSection(kOwnEdition, "Reports");
    const std::pair<const char*, std::string> stored[] = {{"Path", data},
                                                          {"Logs", data + "/CallLogs.txt"},
                                                          {"LastTab", "7"},
                                                          {"FromDate", "02/01/2024"},
                                                          {"ToDate", "02/28/2024"}};
    for (const auto& [key, value] : stored) platform::userstore::Write(kOwnEdition, "Reports", key, value);
    QProcessEnvironment environment;
    environment.insert("TMPDIR", QString::fromStdString(temp));
    environment.insert("QUORVANE_MSGBOX_LOG", QString::fromStdString(boxes));
    environment.insert("QUORVANE_MSGBOX_ANSWERS", QString::fromStdString(answers));

    qvtest::ProgramOnX reports("Reports");
    ASSERT_TRUE(reports.Start({"h=Quorvane"}, environment, [] {
        const rlimit limit{20000, 20000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }));
    XServerView x;
    const XServerView::WindowId window = reports.Window(x, qvtest::kProgramStartMs);
    ASSERT_NE(window, 0u) << "Reports showed no window";
    XServerView::Activate(window);
    ASSERT_TRUE(qvtest::WaitFor([&] { return x.ActiveWindow() == window; }, 10000));
    XServerView::Keys("alt+p");

    const std::string box =
        "Error\tAbortRetryIgnore\tCritical\tError 57: Device I/O error while writing the print file ";
    ASSERT_TRUE(qvtest::WaitFor([&] { return TextOf(boxes).find("\tAbort\n") != std::string::npos; },
                                qvtest::kProgramStartMs))
        << "no box told of the failed write: " << TextOf(boxes);
    const std::string told = TextOf(boxes);
    ASSERT_EQ(told.rfind(box, 0), 0u) << told;
    const std::string printFile = told.substr(box.size(), told.find_first_of("\t\\", box.size()) - box.size());
    EXPECT_EQ(printFile.rfind(temp + "/VPR", 0), 0u) << printFile;

    EXPECT_TRUE(qvtest::WaitFor([&] { return FilesIn(temp).empty(); }, 10000))
        << FilesIn(temp).front() << " stays after Abort";
    EXPECT_TRUE(reports.Running()) << "Reports ended with the report it gave up";
    EXPECT_EQ(TextOf(boxes), told) << "a box came after Abort";
    EXPECT_TRUE(XServerView::SaveScreen("reports-given-up"));
}

}  // namespace
