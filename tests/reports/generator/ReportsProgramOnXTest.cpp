// The built Reports as the monitor starts it, on the X desktop: a user
// previews a report whose print file stops at the file-size limit and
// answers the box of the failed write with Abort. The report is given up
// there and its print file goes at once, while Reports stays open for the
// next report. And a report over a log with a line of megabytes, ended by
// SIGTERM.
#include "platform/UserStore.h"
#include "reports/generator/ReportState.h"
#include "tests/reports/generator/FebruaryCalls.h"
#include "tests/support/ProgramOnX.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

// Reports started as the monitor starts it, with a temporary and a data
// folder of the test's own and the report of the month chosen last time.
class ReportsProgramOnX : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        std::filesystem::create_directories(temp);
        std::filesystem::create_directories(data);
        environment.insert("TMPDIR", QString::fromStdString(temp));
    }
    // What the monitor stores before it starts Reports, and the tab and
    // period of the last report.
    void StoreForTheReport(const char* tab) const {
        platform::userstore::DeleteSection(kOwnEdition, "Reports");
        const std::pair<const char*, std::string> stored[] = {{"Path", data},
                                                              {"Logs", data + "/CallLogs.txt"},
                                                              {"LastTab", tab},
                                                              {"FromDate", "02/01/2024"},
                                                              {"ToDate", "02/28/2024"}};
        for (const auto& [key, value] : stored) platform::userstore::Write(kOwnEdition, "Reports", key, value);
    }
    // Starts Reports and presses its Preview as a user does; false when no
    // window came to press it in.
    bool StartAndPreview(const std::function<void()>& inChild = {}) {
        if (!reports.Start({"h=Quorvane"}, environment, inChild)) return false;
        const XServerView::WindowId window = reports.Window(x, qvtest::kProgramStartMs);
        if (window == 0) return false;
        XServerView::Activate(window);
        if (!qvtest::WaitFor([&] { return x.ActiveWindow() == window; }, 10000)) return false;
        XServerView::Keys("alt+p");
        return true;
    }

    qvtest::TempDir dir;
    const std::string temp = dir / "tmp";
    const std::string data = dir / "data";
    QProcessEnvironment environment;
    qvtest::ProgramOnX reports{"Reports"};
    XServerView x;
};

TEST_F(ReportsProgramOnX, AReportGivenUpWithAbortLeavesNoPrintFileWhileReportsRuns) {
    const std::string boxes = dir / "boxes.log", answers = dir / "answers";
    qvtest::WriteFile(data + "/CallLogs.txt", reportstest::FebruaryCallLog());
    qvtest::WriteFile(answers, "Abort\n");
    StoreForTheReport("7");
    environment.insert("QUORVANE_MSGBOX_LOG", QString::fromStdString(boxes));
    environment.insert("QUORVANE_MSGBOX_ANSWERS", QString::fromStdString(answers));
    ASSERT_TRUE(StartAndPreview([] {
        const rlimit limit{20000, 20000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    })) << "Reports showed no window";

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

// The daily statistics over a call log whose third line is 4 MB long:
// the report stops at that line with a box of the window's own, and
// SIGTERM, sent as the report begins, ends Reports at once, with no print
// file left. A box quoting the whole line takes the desktop a minute to
// lay out, and no signal is handled meanwhile.
TEST_F(ReportsProgramOnX, SigtermEndsAReportStoppedAtALongLineAtOnce) {
    const std::string calls = reportstest::FebruaryCallLog();
    const std::size_t third = calls.find('\n', calls.find('\n') + 1) + 1;
    qvtest::WriteFile(data + "/CallLogs.txt",
                      calls.substr(0, third) + std::string(4u << 20, 'x') + "\r\n" + calls.substr(third));
    StoreForTheReport("1");
    // The box shows as a window, as the user sees it.
    reports.Unset("QUORVANE_MSGBOX_LOG");
    ASSERT_TRUE(StartAndPreview()) << "Reports showed no window";
    ASSERT_TRUE(qvtest::WaitFor([&] { return !FilesIn(temp).empty(); }, qvtest::kProgramStartMs))
        << "the report did not begin";

    EXPECT_TRUE(reports.EndsOnSigterm(10000)) << "SIGTERM did not end Reports within 10 s";
    EXPECT_TRUE(FilesIn(temp).empty()) << FilesIn(temp).front() << " stays";
}

}  // namespace
