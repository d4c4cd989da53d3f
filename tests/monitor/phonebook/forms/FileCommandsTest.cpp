// The phonebook window's File menu: the import with its questions, LAN
// notices, Cancel and summary; the export and its box; the re-index.
#include "FormsFixture.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include "platform/testing/FileDialogTyping.h"
#include "tests/monitor/phonebook/PhonebookFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gmock/gmock.h>

#include <filesystem>

namespace phonebookforms::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Tests of the phonebook window's File menu, driven as a user would. ImportFile writes the import
// text under the data folder, records it as the chosen file, opens the window and fires a menu
// item. Each test queues its answers in boxes_ before the trigger. The import runs to its end
// inside trigger(), so code meant to act during it (CloseDuringImport's poll, the click and look
// lambdas) reschedules itself on zero-delay timers that only run while the import turns the event
// loop. Afterwards the tests read the boxes shown, the notices in sent_, the list and the
// database. FilesInAnyFolderTest swaps in the desktop's open-file dialog so a typed path goes
// through a real dialog.
class FileCommandsTest : public FormsTest {
protected:
    // chosenFile_ is set before the menu item fires because the import runs to its end inside
    // trigger(). The comma import is the default menu item.
    void ImportFile(const std::string& text, const char* menu = "Import &Comma Delimited (csv)") {
        const std::string path = DataFolders::DataPath() + "/import.csv";
        qvtest::WriteFile(path, text);
        chosenFile_ = path;
        window_ = &Open();
        window_->Menu.at(menu)->trigger();
    }
    // Tests that use this call it before the window is opened, and then expect the
    // CLOSEDBX/OPENDBXX notices in sent_.
    void AsServer() {
        Set("Network", "NetServer", "1");
    }
    // Reads List1's rows top to bottom as UTF-8, so tests can compare the sorted list by value.
    std::vector<std::string> List() {
        std::vector<std::string> entries;
        for (int i = 0; i < window_->List1->count(); ++i) entries.push_back(window_->List1->item(i)->text().toStdString());
        return entries;
    }

    // The user closes a window (the phonebook's or the main one) once the
    // first record of a long import is in; returns the records imported.
    phonebook::RecordNo CloseDuringImport(const std::function<void()>& closeWindow) {
        // Bounds the polls to 1000, so a window that never shows the cancel button does not keep
        // the event queue busy forever.
        int tries = 0;
        bool closed = false;
        // Acts only once the cancel button is visible and at least one record is stored, so the
        // close lands mid-import rather than before or after it.
        std::function<void()> poll = [&] {
            phonebookwindow::Phonebook* pb = phonebookwindow::Phonebook::Current();
            if (pb && pb->cmdCancelImport->isVisible() && Db().IsOpen() && Db().RecordCount() >= 1) {
                closeWindow();
                closed = true;
            } else if (++tries < 1000) {
                QTimer::singleShot(0, poll);
            }
        };
        // A zero-delay timer runs only when the event loop turns, which here means while the
        // import pumps events inside ImportFile.
        QTimer::singleShot(0, poll);
        std::string file = "FIRST,LAST,PHONE1\r\n";
        // Each row gets its own ten-digit number: i=0 gives "P0,Q,5550001000" and i=199 gives
        // "P199,Q,5550001199". Two hundred rows keep the import running long enough for the poll
        // to see the first record.
        for (int i = 0; i < 200; ++i) file += "P" + std::to_string(i) + ",Q,555000" + std::to_string(1000 + i) + "\r\n";
        ImportFile(file);
        // Stops a poll still queued from queuing another once the import has returned.
        tries = 1000;
        EXPECT_TRUE(closed);
        // Returns 0 when the close also closed the database, as exiting does.
        return Db().IsOpen() ? Db().RecordCount() : 0;
    }

    // Points at the window the last Open() returned; the tests reassign it after each CloseWindow
    // or reload.
    phonebookwindow::Phonebook* window_ = nullptr;
};

// Three data rows. In the first test, Ann duplicates an existing contact and is skipped, Bo is
// imported, and Cy, with no last name and phone "123", is rejected as Missing Tel#. That gives "1
// records out of 3".
constexpr const char* kFile = "FIRST,LAST,PHONE1\r\nAnn,Able,5550000001\r\nBo,Berg,5550000002\r\nCy,,123\r\n";

TEST_F(FileCommandsTest, AnImportAsksAboutDuplicatesTellsThePcsAndShowsTheSummary) {
    AsServer();
    Contact({{"First", "Ann"}, {"Last", "Able"}, {"Phone1", "5550000001"}});
    // Yes to the duplicate-number question, so Ann's existing contact causes the skip.
    boxes_.Queue(platform::Answer::Yes);
    ImportFile(kFile);
    // Exactly two boxes: the duplicate question first, then the summary.
    ASSERT_EQ(boxes_.shown().size(), 2u);
    const platform::BoxRequest& question = boxes_.shown()[0];
    EXPECT_EQ(question.title, "Check For Duplicate Telephone Numbers?");
    EXPECT_EQ(question.buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_THAT(question.text, HasSubstr("Do you want to check for duplicate Telephone numbers?"));
    // asked_ records the file question as title, starting folder and filter, joined by '|'.
    EXPECT_EQ(asked_.back(), "Import Phonebook Records|" + DataFolders::DataPath() +
                                 "|Comma Delimited Files (*.csv *.CSV)");
    const platform::BoxRequest& summary = boxes_.shown()[1];
    EXPECT_EQ(summary.title, "Import Phonebook Records");
    EXPECT_EQ(summary.icon, platform::Icon::Information);
    EXPECT_EQ(summary.text, std::string(50, '-') + "\r\n1 records out of 3\r\nwere successfully imported\r\n\r\n"
                                "0 Rejects - Invalid Field Count\r\n0 Rejects - Missing Name    \r\n"
                                "1 Rejects - Missing Tel#    \r\n1 Duplicate Records were skipped\r\n" +
                                std::string(50, '-'));
    // As a server, the import sends a CLOSEDBX/OPENDBXX pair twice.
    EXPECT_THAT(sent_, ElementsAre("CLOSEDBX", "OPENDBXX", "CLOSEDBX", "OPENDBXX"));
    EXPECT_THAT(List(), ElementsAre("Able, Ann", "Berg, Bo"));
    EXPECT_FALSE(window_->cmdCancelImport->isVisible());
    // Once the import has ended, the progress label is empty and cUpdate is disabled.
    EXPECT_EQ(window_->lClock->text().toStdString(), "");
    EXPECT_FALSE(window_->cUpdate->isEnabled());
    EXPECT_TRUE(Db().IsOpen());
}

TEST_F(FileCommandsTest, CancelInTheQuestionImportsNothingAndOnlyAServerSendsNotices) {
    // Cancel at the duplicate question ends the import before any record is read.
    boxes_.Queue(platform::Answer::Cancel);
    ImportFile(kFile);
    EXPECT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(Db().RecordCount(), 0);
    EXPECT_TRUE(Db().IsOpen());
    // Not a server, so no notices are sent even though the import started.
    EXPECT_THAT(sent_, IsEmpty());
    // A PC that uses a shared phonebook does not import into it.
    CloseWindow();
    // The main window is rebuilt so that SharePhonebook, set through the test access, applies to a
    // freshly loaded window.
    main_.reset();
    Load();
    mainwindow::fMainTestAccess::Settings(*main_).SharePhonebook = true;
    boxes_.Clear();
    ImportFile(kFile);
    // With a shared phonebook the import is refused before it asks anything, so not even the
    // question box appears.
    EXPECT_THAT(boxes_.shown(), IsEmpty()) << LastBox().text;
}

TEST_F(FileCommandsTest, TheCancelButtonStopsTheImportBetweenRecords) {
    boxes_.Queue(platform::Answer::No);
    // The click comes as the user's would: once the button shows.
    int tries = 0;
    bool clicked = false;
    std::function<void()> click = [&] {
        phonebookwindow::Phonebook* pb = phonebookwindow::Phonebook::Current();
        if (pb && pb->cmdCancelImport->isVisible()) {
            pb->cmdCancelImport->click();
            clicked = true;
        } else if (++tries < 1000) {
            QTimer::singleShot(0, click);
        }
    };
    QTimer::singleShot(0, click);
    // The tab import, with a tab-separated file whose one record is never reached.
    ImportFile("FIRST\tLAST\tPHONE1\r\nAnn\tAble\t5550000001\r\n", "Import &Tab Delimited (txt)");
    EXPECT_EQ(asked_.back(), "Import Phonebook Records|" + DataFolders::DataPath() + "|Tab Delimited Files (*.txt *.TXT)");
    // Stops rescheduling, then lets any click still queued run before the checks.
    tries = 1000;
    QCoreApplication::processEvents();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(Db().RecordCount(), 0);
    // Cancelled before its first record, so the summary counts 0 of 0.
    EXPECT_THAT(LastBox().text, HasSubstr("0 records out of 0\r\n"));
    // The cancel flag is cleared after the import, so the next import starts uncancelled.
    EXPECT_FALSE(window_->CancelImport);
}

TEST_F(FileCommandsTest, ClosingTheWindowDuringAnImportStopsItAndClosesAfterTheSummary) {
    boxes_.Queue(platform::Answer::No);
    const phonebook::RecordNo imported =
        CloseDuringImport([] { phonebookwindow::Phonebook::Current()->close(); });
    // Still there while the import ran on; its summary tells what came in.
    EXPECT_GE(imported, 1);
    // Closed between records, the import stops short of all 200, and the summary counts only what
    // came in.
    EXPECT_LT(imported, 200);
    EXPECT_THAT(LastBox().text, HasSubstr(std::to_string(imported) + " records out of " + std::to_string(imported)));
    // Record 1 is the file's first row, i=0, whose phone is 5550001000.
    EXPECT_EQ(Stored(1, "Phone1"), "5550001000");
    QCoreApplication::processEvents();
    // Deferred deletes are flushed so that the closed window is destroyed and Current() returns
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(phonebookwindow::Phonebook::Current(), nullptr);
    // Only the window went away; the main window keeps the phonebook database open.
    EXPECT_TRUE(Db().IsOpen());
    EXPECT_EQ(Db().RecordCount(), imported);
}

TEST_F(FileCommandsTest, ExitingDuringAnImportWaitsForItsEnd) {
    boxes_.Queue(platform::Answer::No);
    // Exit is asked mid-import; the import still ends with its summary before the monitor shuts
    // down.
    const phonebook::RecordNo imported = CloseDuringImport([this] { main_->ctlExit_Click(); });
    EXPECT_GE(imported, 1);
    EXPECT_LT(imported, 200);
    EXPECT_THAT(LastBox().text, HasSubstr(" records out of "));
    // Then the monitor ends as asked: the phonebook closed, its window gone.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the exit, the database is closed as well as the window gone.
    EXPECT_FALSE(Db().IsOpen());
    EXPECT_EQ(phonebookwindow::Phonebook::Current(), nullptr);
}

TEST_F(FileCommandsTest, AnInvalidHeaderEndsTheImportWithoutSummary) {
    boxes_.Queue(platform::Answer::No);
    // "PHONE NUMBER" is not a field name the import reads, so the header is refused.
    ImportFile("FIRST,PHONE NUMBER\r\nAnn,5550000001\r\n");
    // The two boxes are the duplicate question, then the refusal. No summary follows.
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(LastBox().title, "Invalid Header");
    EXPECT_EQ(Db().RecordCount(), 0);
}

TEST_F(FileCommandsTest, AFileWithNothingToImportSaysWhyAndOffersHelp) {
    boxes_.Queue(platform::Answer::No);
    ImportFile("FIRST,PHONE NUMBER\r\nAnn,5550000001\r\n");
    EXPECT_EQ(LastBox().title, "Invalid Header");
    EXPECT_EQ(LastBox().icon, platform::Icon::Critical);
    // The refusal carries help context 120.
    EXPECT_EQ(LastBox().helpContext, 120);
    // An empty file: after the question, the user hears why nothing came.
    CloseWindow();
    boxes_.Clear();
    boxes_.Queue(platform::Answer::No);
    // An empty file gets past the question and ends with an information box instead of a summary.
    ImportFile("");
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(LastBox().title, "Import Phonebook Records");
    EXPECT_EQ(LastBox().text, "The import file holds no records.");
    EXPECT_EQ(LastBox().icon, platform::Icon::Information);
    EXPECT_EQ(Db().RecordCount(), 0);
    // The cancel button is hidden again after the empty import.
    EXPECT_FALSE(window_->cmdCancelImport->isVisible());
}

TEST_F(FileCommandsTest, ALongImportShowsHowFarItHasCome) {
    boxes_.Queue(platform::Answer::No);
    // What the window shows whenever it gets to draw during the import.
    std::vector<std::string> shown;
    std::vector<std::string> faults;
    int tries = 0;
    // Samples the progress label each time it changes while the cancel button is visible, and
    // checks the window's layout at each sample. It keeps rescheduling until tries reaches 1000.
    std::function<void()> look = [&] {
        phonebookwindow::Phonebook* pb = phonebookwindow::Phonebook::Current();
        if (pb && pb->cmdCancelImport->isVisible() && !pb->lClock->text().isEmpty() &&
            (shown.empty() || shown.back() != pb->lClock->text().toStdString())) {
            shown.push_back(pb->lClock->text().toStdString());
            for (const std::string& fault : platform::testing::LayoutFaults(*pb)) faults.push_back(fault);
        }
        if (++tries < 1000) QTimer::singleShot(0, look);
    };
    QTimer::singleShot(0, look);
    std::string file = "FIRST,LAST,PHONE1\r\n";
    // 300 distinct rows, so progress has to pass through several intermediate texts.
    for (int i = 0; i < 300; ++i) file += "P" + std::to_string(i) + ",Q,555000" + std::to_string(1000 + i) + "\r\n";
    ImportFile(file);
    tries = 1000;
    QCoreApplication::processEvents();
    // The progress texts "128 of 300" and "256 of 300" must both have been seen; others may appear
    // too.
    EXPECT_THAT(shown, ::testing::IsSupersetOf({"128 of 300", "256 of 300"}));
    EXPECT_THAT(faults, IsEmpty());
    EXPECT_THAT(LastBox().text, HasSubstr("300 records out of 300\r\n"));
    // The progress label is cleared once the summary is shown.
    EXPECT_EQ(window_->lClock->text().toStdString(), "");
}

TEST_F(FileCommandsTest, ASpreadsheetsExportIsImportedWholeAndItsRecordsAreNumbered) {
    boxes_.Queue(platform::Answer::No);
    // Addresses of two and three lines, quotes doubled in a note, a name
    // beyond the code page as the sixth contact.
    ImportFile(qvtest::DataFile("phonebook/import/spreadsheet.csv"));
    EXPECT_EQ(LastBox().title, "Import Phonebook Records");
    EXPECT_EQ(LastBox().text, std::string(50, '-') + "\r\n6 records out of 6\r\nwere successfully imported\r\n\r\n"
                              "0 Rejects - Invalid Field Count\r\n0 Rejects - Missing Name    \r\n"
                              "0 Rejects - Missing Tel#    \r\n0 Duplicate Records were skipped\r\n"
                              "\r\n1 Records Lost Letters The Phonebook Cannot Hold:\r\n"
                              "    Record #6: Li Wei (First, Last)\r\n" +
                              std::string(50, '-'));
    EXPECT_THAT(List(), ElementsAre("Able, Ann", "Berg, Bo", "Garc\xC3\xAD" "a, Jos\xC3\xA9", "Major, Mary",
                                    "Tune, Tom", "Wei, Li"));
}

TEST_F(FileCommandsTest, AFileTheImportCannotReadSaysWhatToDo) {
    // Each row gives the file bytes, the menu item used, and the fragments the refusal must
    // contain.
    struct Row {
        std::string bytes;
        const char* menu;
        std::vector<std::string> told;
    };
    const char* comma = "Import &Comma Delimited (csv)";
    const char* tab = "Import &Tab Delimited (txt)";
    const Row rows[] = {
        // A spreadsheet's "Unicode Text".
        {qvtest::DataFile("phonebook/import/unicode-text.txt"), tab,
         {"This file is saved as Unicode text (UTF-16), which the import cannot read.",
          "save it again as \"CSV UTF-8 (Comma delimited)\""}},
        {"FIRST;LAST;PHONE1\r\nAnn;Able;5550000001\r\n", comma,
         {"The names in the header row are separated by semicolons (;), but this import reads names and fields "
          "separated by commas (,).",
          "Save the file again with commas between the fields"}},
        // A spreadsheet's semicolon export quotes its header, and seven of
        // its records hold a comma.
        {qvtest::DataFile("phonebook/import/spreadsheet-semicolons.csv"), comma,
         {"The names in the header row are separated by semicolons (;), but this import reads names and fields "
          "separated by commas (,).",
          "Save the file again with commas between the fields"}},
        {"\"FIRST\";\"LAST\";PHONE1\r\n\"Ann\";\"Able, Ann\";5550000001\r\n", comma,
         {"separated by semicolons (;), but this import reads names and fields separated by commas (,)."}},
        {"\"FIRST\"\t\"LAST\"\t\"PHONE1\"\r\n\"Ann\"\t\"Able, Ann\"\t5550000001\r\n", comma,
         {"separated by tabs, but this import reads names and fields separated by commas (,).",
          "Import this file with Import Tab Delimited (txt)."}},
        {"\"FIRST\",\"LAST\",\"PHONE1\"\r\n\"Ann\"\t\"Able\",5550000001\r\n", tab,
         {"separated by commas (,), but this import reads names and fields separated by tabs.",
          "Import this file with Import Comma Delimited (csv)."}},
        {"FIRST,LAST,PHONE1\r\nAnn,Able,5550000001\r\n", tab,
         {"separated by commas (,), but this import reads names and fields separated by tabs.",
          "Import this file with Import Comma Delimited (csv)."}},
        // A mail program's address book.
        {"First Name,Last Name,Display Name,Primary Email,Work Phone\r\nAnn,Able,Ann Able,ann@able.example,"
         "5550000001\r\n",
         comma,
         {"\"FIRST NAME\" is not valid.\r\nSpaces not allowed in field names.",
          "The names this import reads are:\r\nFULLNAME, FIRST, LAST,", "PHONE1, PHONE2, PHONE3,"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.told.front());
        // The boxes are cleared and No is queued anew for each row, so LastBox and the count of 2
        // refer to that row alone.
        boxes_.Clear();
        boxes_.Queue(platform::Answer::No);
        ImportFile(row.bytes, row.menu);
        // Refused before any record is read: the question, then the refusal.
        ASSERT_EQ(boxes_.shown().size(), 2u) << LastBox().title;
        EXPECT_EQ(LastBox().title, "Invalid Header");
        EXPECT_EQ(LastBox().helpContext, 120);
        // Every fragment must appear, not just the first; the first one also labels the trace.
        for (const std::string& told : row.told) EXPECT_THAT(LastBox().text, HasSubstr(told));
        EXPECT_EQ(Db().RecordCount(), 0);
        // Each row gets a fresh window for its import.
        CloseWindow();
    }
}

TEST_F(FileCommandsTest, TheSummaryNamesTheFieldsOfEachRecordThatLostLetters) {
    boxes_.Queue(platform::Answer::No);
    // As an address book exports it: UTF-8, Polish, Vietnamese and Greek
    // names beside a Western one the phonebook holds as it is, and a
    // Western name whose company, street and note it cannot hold.
    ImportFile("FIRST,LAST,COMPANY,ADDRESS,PHONE1,NOTES\r\n"
               "\xC5\x81ukasz,Wa\xC5\x82\xC4\x99sa,,,5550000001,\r\n"
               "J\xC3\xBCrgen,K\xC3\xB6nig,,,5550000002,\r\n"
               "V\xC4\x83n,Nguy\xE1\xBB\x85n,,,5550000003,\r\n"
               "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82,Pappas,,,5550000004,\r\n"
               "John,Smith,\xC5\x81\xC3\xB3\x64\xC5\xBA Trading,ul. \xC5\x81\xC4\x85kowa 3,5550000005,"
               "Met in \xC5\x81\xC3\xB3\x64\xC5\xBA\r\n");
    const std::string summary = LastBox().text;
    EXPECT_EQ(LastBox().title, "Import Phonebook Records");
    EXPECT_THAT(summary, HasSubstr("5 records out of 5\r\n"));
    // Record 2's letters are all held, so it is absent here and listed unchanged below. Record 5
    // keeps its name but loses letters in its company, street and memo.
    EXPECT_THAT(summary, HasSubstr("\r\n4 Records Lost Letters The Phonebook Cannot Hold:\r\n"
                                   "    Record #1: Lukasz Walesa (First, Last)\r\n"
                                   "    Record #3: Van Nguyen (First, Last)\r\n"
                                   "    Record #4: Nikos Pappas (First)\r\n"
                                   "    Record #5: John Smith (Company, Street, Memo)\r\n" +
                                   std::string(50, '-')));
    EXPECT_THAT(List(), ElementsAre("K\xC3\xB6nig, J\xC3\xBCrgen", "Nguyen, Van", "Pappas, Nikos", "Smith, John",
                                    "Walesa, Lukasz"));
}

// The import and the print as the user chooses their files: in the
// desktop's own file dialog, in folders named in the user's language.
class FilesInAnyFolderTest : public FileCommandsTest {
protected:
    // Keeps the fixture's desktop but takes the real open-file dialog from the phonebook's
    // desktop, so the typed path is what the import receives.
    phonebookwindow::PhonebookDesktop Desktop() override {
        phonebookwindow::PhonebookDesktop desktop = FileCommandsTest::Desktop();
        desktop.OpenFileDialog = phonebookwindow::DesktopOfThePhonebook().OpenFileDialog;
        return desktop;
    }
    // Latin, Greek and Cyrillic names of a user's downloads folder.
    static constexpr const char* kFolders[] = {"T\xC3\xA9l\xC3\xA9" "chargements",
                                               "\xCE\x9B\xCE\xAE\xCF\x88\xCE\xB5\xCE\xB9\xCF\x82",
                                               "\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8"};
    // Holds the user's folders and files outside the data folder.
    qvtest::TempDir home_;
};

TEST_F(FilesInAnyFolderTest, AFileChosenInTheDialogIsImported) {
    int number = 0;
    for (const char* folder : kFolders) {
        SCOPED_TRACE(folder);
        // Each pass uses the same file name in a different folder, so only the folder's letters
        // differ.
        const std::string path = home_ / (std::string(folder) + "/M\xC3\xBCller.csv");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Phones 5550000001, 5550000002 and 5550000003, one per pass, so no pass is a duplicate of
        // another.
        const std::string phone = "555000000" + std::to_string(++number);
        qvtest::WriteFile(path, "FIRST,LAST,PHONE1\r\nAnn,Folder" + std::to_string(number) + "," + phone + "\r\n");
        boxes_.Clear();
        boxes_.Queue(platform::Answer::No);
        // Types the path into the dialog when it opens; answered() then says whether the dialog
        // appeared at all.
        platform::testing::FileDialogTyping user(path);
        window_ = &Open();
        window_->Menu.at("Import &Comma Delimited (csv)")->trigger();
        EXPECT_TRUE(user.answered());
        // The dialog opens in the data folder even though the file lies elsewhere.
        EXPECT_EQ(user.shownFolder().toStdString(), DataFolders::DataPath());
        EXPECT_EQ(LastBox().title, "Import Phonebook Records") << LastBox().text;
        EXPECT_THAT(LastBox().text, HasSubstr("1 records out of 1\r\n"));
        // The database persists across CloseWindow, so the count grows by one each pass.
        EXPECT_EQ(Db().RecordCount(), number);
        CloseWindow();
    }
}

TEST_F(FilesInAnyFolderTest, ASpreadsheetsFileExportedAndImportedAgainKeepsEveryField) {
    // Quotes, commas, line breaks and tabs in its cells, accents, empty
    // cells, leading and trailing blanks.
    const std::string file = home_ / "office.csv";
    qvtest::WriteFile(file, qvtest::DataFile("phonebook/import/spreadsheet-office.csv"));
    const std::string fifteen = "15 records out of 15\r\nwere successfully imported\r\n";
    boxes_.Queue(platform::Answer::No);
    {
        platform::testing::FileDialogTyping user(file);
        window_ = &Open();
        window_->Menu.at("Import &Comma Delimited (csv)")->trigger();
        EXPECT_TRUE(user.answered());
    }
    ASSERT_THAT(LastBox().text, HasSubstr(fifteen));
    const auto imported = pbtest::AllFields(Db());
    ASSERT_EQ(imported.size(), 15u);
    // The export writes export.csv in the data folder, which the second half imports back.
    window_->Menu.at("&Export")->trigger();
    EXPECT_EQ(LastBox().text, "\r\n15 Records Were Exported\r\n");

    // The export into an empty phonebook, chosen in the dialog as the user
    // would, with the duplicate check.
    CloseWindow();
    // Resetting the main window and removing contacts.dat makes the next Open() start from an
    // empty phonebook.
    main_.reset();
    std::filesystem::remove(DataFolders::DataPath() + "/contacts.dat");
    boxes_.Clear();
    // Yes runs the duplicate check, which must skip nothing since the phonebook is empty.
    boxes_.Queue(platform::Answer::Yes);
    {
        platform::testing::FileDialogTyping user(DataFolders::DataPath() + "/export.csv");
        window_ = &Open();
        ASSERT_EQ(Db().RecordCount(), 0);
        window_->Menu.at("Import &Comma Delimited (csv)")->trigger();
        EXPECT_TRUE(user.answered());
    }
    EXPECT_THAT(LastBox().text, HasSubstr(fifteen));
    EXPECT_THAT(LastBox().text, HasSubstr("0 Duplicate Records were skipped"));
    const auto again = pbtest::AllFields(Db());
    ASSERT_EQ(again.size(), imported.size());
    // Field-for-field equality shows that the export and the import kept every cell, in record
    // order.
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_THAT(again[i], ElementsAreArray(imported[i])) << "record " << i + 1;
    EXPECT_EQ(Stored(1, "Company"), "Smith, Jones & \"Partners\"");
    EXPECT_EQ(Stored(1, "Notes"), "Said \"call me back\", twice");
}

TEST_F(FilesInAnyFolderTest, APathIsMeasuredInCharactersAndOneTooLongIsTold) {
    // Folders named in Cyrillic, two bytes a letter: a path of 155
    // characters is far more bytes, and is imported.
    const auto pathOf = [this](std::size_t characters) {
        std::string path = home_.path();
        const std::string file = "/M\xC3\xBCller.csv";
        std::size_t count = path.size() + 11;  // "/Müller.csv"
        while (count < characters) {
            const std::size_t letters = std::min<std::size_t>(100, characters - count - 1);
            path += "/";
            for (std::size_t i = 0; i < letters; ++i) path += "\xD0\x96";
            count += letters + 1;
        }
        path += file;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        qvtest::WriteFile(path, "FIRST,LAST,PHONE1\r\nAnn,Able,5550000001\r\n");
        return path;
    };
    const std::string fits = pathOf(155);
    // 155 characters is more than 256 bytes, so the limit is shown to be counted in characters,
    // not bytes.
    ASSERT_GT(fits.size(), 256u);
    boxes_.Queue(platform::Answer::No);
    {
        platform::testing::FileDialogTyping user(fits);
        window_ = &Open();
        window_->Menu.at("Import &Comma Delimited (csv)")->trigger();
        EXPECT_TRUE(user.answered());
    }
    EXPECT_THAT(LastBox().text, HasSubstr("1 records out of 1\r\n"));
    EXPECT_EQ(Db().RecordCount(), 1);

    // 300 characters is over the 256-character limit.
    const std::string over = pathOf(300);
    boxes_.Clear();
    {
        platform::testing::FileDialogTyping user(over);
        // The window from the first import is reused, so the limit is checked by the same import
        // command.
        window_->Menu.at("Import &Comma Delimited (csv)")->trigger();
        EXPECT_TRUE(user.answered());
    }
    // Refused before the duplicate question, so only one box appears and no records are added.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(LastBox().title, "Import Phonebook Records");
    EXPECT_EQ(LastBox().icon, platform::Icon::Exclamation);
    EXPECT_THAT(LastBox().text, HasSubstr("The path of the chosen file is 300 characters long; the import reads files\r\n"
                                          "whose path has at most 256 characters:"));
    EXPECT_EQ(Db().RecordCount(), 1);
}

TEST_F(FileCommandsTest, TheExportWritesExportCsvAndTellsTheCount) {
    Contact({{"First", "Ann"}, {"Last", "Able"}, {"Phone1", "5550000001"}});
    Contact({{"First", "Bo"}, {"Last", "Berg"}, {"Phone1", "5550000002"}});
    window_ = &Open();
    window_->Menu.at("&Export")->trigger();
    EXPECT_EQ(LastBox().text, "\r\n2 Records Were Exported\r\n");
    EXPECT_EQ(LastBox().title, DataFolders::kApplicationTitle);
    const std::string text = qvtest::ReadFile(DataFolders::DataPath() + "/export.csv");
    // Exported fields are quoted, and the empty company is written as "".
    EXPECT_THAT(text, HasSubstr("\"Bo\",\"Berg\",\"\",\"0\""));
    // A file that cannot be replaced is reported, not counted.
    std::filesystem::remove(DataFolders::DataPath() + "/export.csv");
    // export.csv is turned into a non-empty directory so the export cannot replace it.
    std::filesystem::create_directory(DataFolders::DataPath() + "/export.csv");
    qvtest::WriteFile(DataFolders::DataPath() + "/export.csv/keep", "x");
    window_->Menu.at("&Export")->trigger();
    // The failure is reported in place of a count.
    EXPECT_THAT(LastBox().text, HasSubstr("export.csv could not be written"));
}

TEST_F(FileCommandsTest, ReIndexCompactsAroundTheNoticesAndAClientMayNot) {
    AsServer();
    Contact({{"First", "Ann"}, {"Last", "Able"}, {"Phone1", "5550000001"}});
    Contact({{"First", "Gone"}, {"Last", "Away"}, {"Phone1", "5550000002"}});
    Contact({{"First", "Bo"}, {"Last", "Berg"}, {"Phone1", "5550000003"}});
    window_ = &Open();
    // Deletes Gone Away, the second record, so the re-index has a gap to compact.
    Db().SetCurrentRecord(2);
    Db().Delete();
    window_->Menu.at("&ReIndex Database")->trigger();
    // The re-index is bracketed by one close/open notice pair.
    EXPECT_THAT(sent_, ElementsAre("CLOSEDBX", "OPENDBXX"));
    EXPECT_EQ(Db().RecordCount(), 2);
    EXPECT_THAT(List(), ElementsAre("Able, Ann", "Berg, Bo"));
    EXPECT_TRUE(Db().IsOpen());
    // A successful re-index shows no box.
    EXPECT_THAT(boxes_.shown(), IsEmpty());

    CloseWindow();
    main_.reset();
    // Reopened as a network client rather than a server.
    Set("Network", "NetServer", "0");
    Set("Network", "NetClient", "1");
    sent_.clear();
    window_ = &Open();
    window_->Menu.at("&ReIndex Database")->trigger();
    // A client is refused with a box and sends no notices.
    EXPECT_EQ(LastBox().text, "Only the server or owner of the phonebook can\r\nperform this operation.");
    EXPECT_EQ(LastBox().icon, platform::Icon::Exclamation);
    EXPECT_THAT(sent_, IsEmpty());
    EXPECT_THAT(platform::testing::LayoutFaults(*window_), IsEmpty());
}

}  // namespace
}  // namespace phonebookforms::testing
