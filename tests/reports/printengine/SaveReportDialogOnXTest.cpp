// The preview's Save on a desktop with a window manager
// (scripts/x-desktop.sh): the desktop's save dialog proposes the report's
// title as the file name, as Print to PDF does, and opens large enough for
// the columns of its file list to show whole.
#include "platform/testing/FakePrinters.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/reports/printengine/PrintTestSupport.h"
#include "tests/support/FileDialogLook.h"
#include "tests/support/XServerView.h"

#include <QDir>
#include <QStandardPaths>

#include <gmock/gmock.h>

#include <fstream>

namespace {

TEST(SaveReportDialogOnX, TheDialogProposesTheReportsTitle) {
    QV_REQUIRE_X_DESKTOP();
    platform::testing::FakePrinters printers{{{"Office"}}};
    platform::testing::ScriptedMessageBoxes boxes;
    // The dialog starts in the user's documents, which hold an earlier report.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents + "/Reports of last year"));
    std::ofstream(QDir(documents).filePath("DAILY CALL ANALYSIS REPORT.txt").toStdString(), std::ios::binary)
        << std::string(2'400'000, 'x');
    TavelPrinter engine;
    printtest::RecordPages(engine, 1, 3, "CALLER DETAIL REPORT");
    const qvtest::FileDialogSeen seen = qvtest::LookAtFileDialog([&] { engine.SaveReport(""); }, 2, "save-report");
    ASSERT_TRUE(seen.listed) << "no dialog listed the documents";
    EXPECT_EQ(seen.nameBox, "CALLER DETAIL REPORT.txt");
    EXPECT_THAT(seen.layoutFaults, ::testing::IsEmpty());
    EXPECT_THAT(seen.columnsOutOfSight, ::testing::IsEmpty());
}

}  // namespace
