// The printed contact: on the default print queue of a CUPS server of the
// test's own, and on the PDF-file printer when there is no printer, each
// read back with pdftotext; a printer that refuses the job is reported.
#include "PhonebookWindowFixture.h"

#include "platform/Printers.h"
#include "platform/testing/FakePrinters.h"
#include "platform/testing/FileDialogTyping.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/SmallDisk.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>

namespace phonebookwindow::testing {
namespace {

// The PDF's text lines in reading order, the runs of blanks between label
// and value squeezed to one.
std::vector<std::string> PdfLines(const std::string& path) {
    int exitCode = -1;
    const std::string text = qvtest::RunCommand({"pdftotext", "-layout", path, "-"}, &exitCode);
    EXPECT_EQ(exitCode, 0) << path;
    std::vector<std::string> lines;
    std::string squeezed;
    for (const char c : text + "\n") {
        if (c == '\n') {
            while (!squeezed.empty() && (squeezed.back() == ' ' || squeezed.back() == '\f')) squeezed.pop_back();
            if (!squeezed.empty()) lines.push_back(squeezed);
            squeezed.clear();
        } else if (!(c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) && c != '\f') {
            squeezed += c;
        }
    }
    return lines;
}

class RecordPrintTest : public PhonebookWindowTest {
protected:
    void SetUp() override {
        PhonebookWindowTest::SetUp();
        for (int i = 0; i < 30; ++i) notes_ += "word" + std::to_string(i) + " ";
        notes_ += "\r\nSecond paragraph.";
        Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Address", "1 Elm St\r\nFloor 2"},
                 {"City", "Springfield"}, {"State", "IL"}, {"PostalCode", "62701"}, {"Phone1", "5551234567"},
                 {"Phone2", "5559876543"}, {"PhoneIcon", "2"}, {"PrevCall", "5550001111"},
                 {"Email", "petra@example.com"}, {"Notes", notes_}});
    }
    void TearDown() override {
        platform::printing::SetPrinters(nullptr);
        PhonebookWindowTest::TearDown();
    }

    // The sheet as the PDF shows it: the stored contact, its masked
    // numbers, the notes wrapped between words.
    void ExpectSheet(const std::string& pdf) {
        const std::vector<std::string> lines = PdfLines(pdf);
        ASSERT_GE(lines.size(), 12u);
        EXPECT_EQ(lines[0], LongDateText(clock_.Now()));
        const std::vector<std::string> fields(lines.begin() + 1, lines.begin() + 9);
        EXPECT_EQ(fields, (std::vector<std::string>{"Name: Petra Lindqvo", "Address: 1 Elm St", "Floor 2",
                                                    "City/State: Springfield IL 62701", "Phone(1): (555) 123-4567",
                                                    "Fax: (555) 987-6543", "Email: petra@example.com", "NOTES:"}));
        EXPECT_EQ(lines.back(), "Second paragraph.");
        std::string joined;
        for (std::size_t i = 9; i + 1 < lines.size(); ++i) joined += (joined.empty() ? "" : " ") + lines[i];
        EXPECT_GE(lines.size(), 12u) << "the notes take more than one line";
        EXPECT_EQ(joined + " ", notes_.substr(0, notes_.find('\r')));
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("Unsaved"), std::string::npos) << line;
            EXPECT_EQ(line.find("000-1111"), std::string::npos) << line;
        }
    }

    std::string notes_;
};

TEST_F(RecordPrintTest, TheStoredContactArrivesAtTheDefaultPrintQueue) {
    qvtest::CupsTestServer server;
    if (!server.running()) GTEST_SKIP() << "no CUPS server: " << server.why();
    platform::printing::SetPrinters(nullptr);
    Phonebook& w = Open();
    QTest::keyClicks(w.tCompany, "Unsaved Co");
    w.PrintRec();
    EXPECT_TRUE(boxes_.shown().empty());
    const auto jobs = server.WaitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    ExpectSheet(jobs[0]);
}

TEST_F(RecordPrintTest, WithoutAPrinterTheContactGoesIntoAPdfFile) {
    platform::testing::ScriptedFileDialogs dialogs;
    qvtest::TempDir dir;
    dialogs.Queue(dir / "petra");
    platform::printing::SetPrinters(nullptr);
    ASSERT_EQ(platform::printing::CurrentPrinter().DeviceName(), platform::printing::kPdfFilePrinter);
    Phonebook& w = Open();
    QTest::keyClicks(w.tCompany, "Unsaved Co");
    w.PrintRec();
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].fileName, "Petra Lindqvo.pdf");
    EXPECT_TRUE(boxes_.shown().empty());
    ExpectSheet(dir / "petra.pdf");
    // A cancelled file name prints nothing and says nothing.
    w.PrintRec();
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(RecordPrintTest, APdfFileNamedInTheDialogIsWrittenInAFolderOfAnyScript) {
    platform::printing::SetPrinters(nullptr);
    Phonebook& w = Open();
    qvtest::TempDir dir;
    // Latin, Greek and Cyrillic names of a user's downloads folder.
    for (const char* folder : {"T\xC3\xA9l\xC3\xA9" "chargements", "\xCE\x9B\xCE\xAE\xCF\x88\xCE\xB5\xCE\xB9\xCF\x82",
                               "\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8"}) {
        SCOPED_TRACE(folder);
        const std::string path = dir / (std::string(folder) + "/Petra \xC3\x98rsted.pdf");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        platform::testing::FileDialogTyping user(path);
        w.cPrint->click();
        EXPECT_TRUE(user.answered());
        EXPECT_TRUE(boxes_.shown().empty()) << LastBox().text;
        ASSERT_TRUE(std::filesystem::exists(path));
        ExpectSheet(path);
    }
}

// On a disk with 8 KB left the contact's PDF cannot be written: a box says
// why, and the PDF of the same name from before stays as it was.
TEST_F(RecordPrintTest, AFullDiskIsReportedAndThePdfThatWasThereStays) {
    if (!qvtest::SmallDisk::Inside()) return qvtest::SmallDisk::RunThisTestInside();
    platform::testing::ScriptedFileDialogs dialogs;
    qvtest::SmallDisk disk(64);
    const std::string old = "%PDF-1.4 Petra as she was";
    ASSERT_TRUE(disk.NearlyFullWith("petra.pdf", old, 8192));
    platform::printing::SetPrinters(nullptr);
    Phonebook& w = Open();
    dialogs.Queue(disk / "petra.pdf");
    boxes_.Queue(platform::Answer::Yes);  // replace it
    w.PrintRec();
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(LastBox().text, "The contact could not be printed on PDF File.\r\n\r\nCannot write " +
                                  disk / "petra.pdf" + ": No space left on device");
    EXPECT_TRUE(qvtest::ReadFile(disk / "petra.pdf") == old) << "the PDF that was there was replaced";
    EXPECT_FALSE(platform::printing::CurrentPrinter().InJob());
}

TEST_F(RecordPrintTest, APrinterThatRefusesTheJobIsReportedAndTheWindowGoesOn) {
    platform::testing::FakePrinters printers({{"Office"}}, "Office");
    printers.Fail("EndJob", 482);
    Phonebook& w = Open();
    w.PrintRec();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(LastBox().text.rfind("The contact could not be printed on Office.\r\n\r\n", 0), 0u) << LastBox().text;
    EXPECT_EQ(LastBox().icon, platform::Icon::Exclamation);
    EXPECT_FALSE(platform::printing::CurrentPrinter().InJob());
    // The window still works: the next print goes through.
    printers.ClearLog();
    w.PrintRec();
    EXPECT_EQ(printers.Lines("EndJob").size(), 1u);
    const auto texts = printers.Lines("Text");
    ASSERT_FALSE(texts.empty());
    // Times New Roman 11 at half an inch from the paper's edge.
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find(": Name:") != std::string::npos; }),
              texts.end());
    EXPECT_EQ(texts[1].rfind("Text 720 ", 0), 0u) << texts[1];
    EXPECT_NE(texts[1].find("Times New Roman 11"), std::string::npos) << texts[1];
}

}  // namespace
}  // namespace phonebookwindow::testing
