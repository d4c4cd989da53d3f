// The desktop's file dialogs on a desktop with a window manager
// (scripts/x-desktop.sh), opened on a folder of the files a user keeps
// there: the dialog the window manager maps is large enough for every
// column of its file list (name, size, type, date) to show whole, and the
// name it proposes stands in its name box.
#include "platform/FileDialogs.h"

#include "tests/support/FileDialogLook.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XServerView.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using ::testing::IsEmpty;

class FileDialogsOnX : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        // What a data folder holds: a large export, a long report, a PDF
        // with a long name, a folder.
        File("Phonebook export of the office.csv", 380'000);
        File("DAILY CALL ANALYSIS REPORT.txt", 2'400'000);
        File("CALLER DETAIL REPORT (last year).pdf", 612'000);
        std::filesystem::create_directory(folder_ / "WaveFiles");
        const auto earlier = std::chrono::file_clock::now() - std::chrono::hours(24 * 400);
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            std::filesystem::last_write_time(entry.path(), earlier);
    }

    void File(const std::string& name, std::size_t bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << std::string(bytes, 'x');
    }

    qvtest::TempDir folder_;
};

TEST_F(FileDialogsOnX, TheFileDialogsShowEveryColumnWholeAndTheNameTheyPropose) {
    platform::SaveDialogRequest pdf;
    pdf.title = "Print to PDF";
    pdf.filters = {{"PDF Files (*.pdf)", "*.pdf"}, {"All Files (*.*)", "*"}};
    pdf.initialFolder = folder_.path();
    pdf.fileName = platform::FileNameForTitle("CALLER DETAIL REPORT", ".pdf");
    pdf.defaultExtension = ".pdf";
    struct Row {
        const char* dialog;
        std::function<void()> ask;
        std::string nameBox;
    };
    const std::vector<Row> rows = {
        {"file-dialog-open-import",
         [&] {
             platform::AskOpenFileName(nullptr, "Import Phonebook Records", folder_.path(),
                                       "Comma Delimited Files (*.csv *.CSV)");
         },
         ""},
        {"file-dialog-save-pdf", [&] { platform::fileDialogs().AskSaveFileName(pdf); }, "CALLER DETAIL REPORT.pdf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dialog);
        // The folder and the one file the filter lets through.
        const qvtest::FileDialogSeen seen = qvtest::LookAtFileDialog(row.ask, 2, row.dialog);
        ASSERT_TRUE(seen.listed) << "no dialog listed the folder";
        EXPECT_THAT(seen.layoutFaults, IsEmpty()) << "on the server " << seen.onServer.width() << "x"
                                                  << seen.onServer.height();
        EXPECT_THAT(seen.columnsOutOfSight, IsEmpty());
        EXPECT_EQ(seen.nameBox, row.nameBox);
    }
}

}  // namespace
