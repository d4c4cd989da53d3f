// The phonebook of the run: the local file, the shared one, a damaged file,
// and the compaction at exit.
#include "monitor/mainwindow/fMain.h"

#include "FakeUnitDriver.h"
#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "platform/Folders.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace mainwindow {
namespace {

using testing::DriverLog;
using testing::FakeUnitDriver;

// The box shown when the phonebook file cannot be opened. Yes makes a new, empty phonebook and No
// ends the program, as the two damaged-file tests check.
const std::string kDamagedText =
    "Cannot open the phonebook due to a file error.\r\n\r\n"
    "Restart the software and if the error persists then the\r\nphonebook database is damaged.\r\n\r\n"
    "Do you want to create a new phonebook?\r\n\r\n"
    "The old phonebook will be renamed contacts.bak\r\nand is found in the application data folder.\r\n\r\n"
    "If you click No the program must exit.\r\n";

// A phonebook file of `records` contacts, the first of them deleted.
void WritePhonebook(const std::string& path, int records) {
    // The file is created with the record's field count. The loop adds blank records, then record
    // 1 is deleted, so a compaction has exactly one deleted record to drop: 3000 becomes 2999.
    phonebook::Database db(phonebook::PhonebookRecord::NumberFields());
    ASSERT_TRUE(DBmodule::CreatePhonebook(db, path));
    db.Open(path);
    for (int i = 0; i < records; ++i) db.AddNew();
    db.SetCurrentRecord(1);
    db.Delete();
    db.Close();
}

// Reopens the file with a default database and counts its records; after Form_Unload this shows
// whether the deleted record was dropped.
phonebook::RecordNo RecordsIn(const std::string& path) {
    phonebook::Database db;
    db.Open(path);
    return db.RecordCount();
}

class fMainPhonebook : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(QString::fromStdString(data_)).removeRecursively();
        QDir().mkpath(QString::fromStdString(data_));
        std::remove(platform::userstore::StorePath(DataFolders::kApplicationTitle).c_str());
        qvtest::WriteFile(ini_, qvtest::DataFile("mainwindow/Quorvane-pipeline4.ini"));
        BalloonTips::SetTrayAvailableForTesting(1);
        // The fake clock is set to a fixed moment; the error box of the uncreatable-file test
        // prints it on its Date line.
        clock_.Set(2026, 3, 14, 10, 0, 0);
    }
    void TearDown() override {
        window_.reset();
        BalloonTips::SetTrayAvailableForTesting(-1);
    }

    void Set(const std::string& section, const std::string& key, const std::string& value) {
        platform::profile::WriteString(ini_, section, key, value);
    }
    // Sharing is switched on in the settings file, while the folder is kept in the per-user store;
    // an empty folder leaves sharing on with nowhere to look.
    void SharedFolder(const std::string& folder) {
        Set("Network", "SharePhonebook", "1");
        platform::userstore::Write(DataFolders::kApplicationTitle, "Options", "RemotePhoneBook", folder);
    }
    // The serial unit is replaced by a FakeUnitDriver and LoadSearchFields only counts its calls.
    // Form_Load then starts the phonebook, so each test sees the result of the first start.
    fMain& Load() {
        fMainSeams seams;
        seams.CreateSerialDriver = [this](devices::DriverEvents&) {
            return std::make_unique<FakeUnitDriver>(log_, false);
        };
        seams.LoadSearchFields = [this](fMain&) { ++searchFieldLoads_; };
        window_ = std::make_unique<fMain>(ini_, std::move(seams));
        window_->Form_Load();
        return *window_;
    }
    // The phonebook start again (as the settings dialog asks it), timed.
    std::int64_t Restart() {
        // Returns how far StartPhonebook moved the fake clock: 5000 ms when the shared file is
        // missing, 0 in the other shared cases.
        const std::int64_t before = clock_.TickMs();
        window_->StartPhonebook();
        return clock_.TickMs() - before;
    }

    const std::string data_ = DataFolders::DataPath();
    const std::string ini_ = data_ + "/Quorvane.ini";
    const std::string local_ = data_ + "/contacts.dat";
    // The shared folder of the tests; its contacts.dat exists only when a case writes it.
    qvtest::TempDir remote_;
    platform::testing::ScriptedMessageBoxes boxes_;
    platform::testing::FakeClock clock_;
    std::unique_ptr<fMain> window_;
    DriverLog log_;
    int searchFieldLoads_ = 0;
};

TEST_F(fMainPhonebook, FirstStartCreatesAndOpensTheLocalFile) {
    fMain& w = Load();
    EXPECT_EQ(w.Files().PhonebookPath, local_);
    ASSERT_TRUE(w.Db().IsOpen());
    EXPECT_EQ(w.Db().Path(), local_);
    ASSERT_EQ(w.Db().FieldCount(), 23);
    EXPECT_EQ(w.Db().FieldName(1), "First");
    EXPECT_EQ(w.Db().FieldName(23), "Spare2");
    EXPECT_FALSE(w.Files().PhonebookUnreachable);
    EXPECT_TRUE(boxes_.shown().empty());
}

// folderSet, fileThere, server and outlook set up the run; the fields after them are what the
// restart leaves behind.
struct SharedCase {
    const char* name;
    bool folderSet;
    bool fileThere;
    bool server;
    bool outlook;
    // What the start leaves.
    bool open;
    bool sharedPath;
    bool unreachable;
    bool stillShared;
    const char* status;
    std::int64_t pausedMs;
    int searchFieldLoads;
};

class fMainSharedPhonebook : public fMainPhonebook, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(fMainSharedPhonebook, OpensByTheSharedSetting) {
    const SharedCase& c = GetParam();
    if (c.fileThere) WritePhonebook(remote_ / "contacts.dat", 2);
    SharedFolder(c.folderSet ? remote_.path() : "");
    if (c.server) Set("Network", "NetServer", "1");
    if (c.outlook) Set("PhoneBook", "UseOutLook", "1");
    fMain& w = Load();
    // The local file is made whatever the phonebook in use.
    EXPECT_TRUE(platform::folders::FileExists(local_));
    // Load already ran one start, so only the loads made by Restart count.
    // OutlookOnTheServerLoadsItsFields expects 1 from it, and every other case expects 0.
    const int loadsAtLoad = searchFieldLoads_;
    EXPECT_EQ(Restart(), c.pausedMs);
    EXPECT_EQ(w.Db().IsOpen(), c.open);
    EXPECT_EQ(w.Files().PhonebookPath, c.sharedPath ? remote_ / "contacts.dat" : local_);
    if (c.open) { EXPECT_EQ(w.Db().Path(), w.Files().PhonebookPath); }
    EXPECT_EQ(w.Files().PhonebookUnreachable, c.unreachable);
    EXPECT_EQ(w.Settings().SharePhonebook, c.stillShared);
    EXPECT_EQ(w.PanelText(1), c.status);
    EXPECT_EQ(searchFieldLoads_ - loadsAtLoad, c.searchFieldLoads);
    EXPECT_TRUE(boxes_.shown().empty());
}

// For example, MissingFileLeavesItClosed sets the folder but writes no file. The database stays
// closed, and the path still names the shared file, marked unreachable. Sharing stays on, the
// status reads 'Cannot Connect' and the start took 5000 ms. With Outlook the path falls back to
// the local file and nothing is opened.
INSTANTIATE_TEST_SUITE_P(
    Cases, fMainSharedPhonebook,
    ::testing::Values(
        SharedCase{"NoFolderUsesTheLocalFile", false, false, false, false, true, false, false, false,
                   " Monitoring Calls", 0, 0},
        SharedCase{"MissingFileLeavesItClosed", true, false, false, false, false, true, true, true,
                   " Cannot Connect To Shared Phonebook...", 5000, 0},
        SharedCase{"SharedFileOpens", true, true, false, false, true, true, false, true, " Monitoring Calls", 0, 0},
        SharedCase{"ServerOpensTheSharedFile", true, true, true, false, true, true, false, true, " Monitoring Calls",
                   0, 0},
        SharedCase{"ServerWithMissingFileOpensNothing", true, false, true, false, false, true, true, true,
                   " Cannot Connect To Shared Phonebook...", 5000, 0},
        SharedCase{"OutlookOnAClientLoadsNothing", true, true, false, true, false, false, false, true,
                   " Connecting To Shared Phonebook...", 0, 0},
        SharedCase{"OutlookOnTheServerLoadsItsFields", true, true, true, true, false, false, false, true,
                   " Connecting To Shared Phonebook...", 0, 1}),
    [](const ::testing::TestParamInfo<SharedCase>& info) { return info.param.name; });

// Without sharing, Outlook still loads the search fields once during Load and opens no database,
// yet the local file is still made.
TEST_F(fMainPhonebook, OutlookWithoutSharingLoadsTheSearchFields) {
    Set("PhoneBook", "UseOutLook", "1");
    fMain& w = Load();
    EXPECT_EQ(searchFieldLoads_, 1);
    EXPECT_FALSE(w.Db().IsOpen());
    EXPECT_TRUE(platform::folders::FileExists(local_));
}

TEST_F(fMainPhonebook, DamagedFileYesKeepsItAsBackupAndStartsEmpty) {
    // contacts.bak is taken already, so the damaged file must go to contacts-2.bak; the asserts
    // below show neither file is overwritten.
    qvtest::WriteFile(local_, "not a phonebook at all");
    qvtest::WriteFile(data_ + "/contacts.bak", "an older backup");
    boxes_.Queue(platform::Answer::Yes);
    fMain& w = Load();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const platform::BoxRequest& box = boxes_.shown()[0];
    EXPECT_EQ(box.text, kDamagedText);
    EXPECT_EQ(box.title, "Quorvane Verasco");
    EXPECT_EQ(box.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(box.icon, platform::Icon::Critical);
    EXPECT_EQ(box.defaultButton, 1);
    ASSERT_TRUE(w.Db().IsOpen());
    EXPECT_EQ(w.Db().RecordCount(), 0);
    // Neither the damaged file nor the earlier backup is lost.
    EXPECT_EQ(qvtest::ReadFile(data_ + "/contacts.bak"), "an older backup");
    EXPECT_EQ(qvtest::ReadFile(data_ + "/contacts-2.bak"), "not a phonebook at all");
    // Answering Yes keeps the program running.
    EXPECT_FALSE(fMainTestAccess::ForceExit(w));
}

TEST_F(fMainPhonebook, DamagedFileNoEndsTheProgramAndKeepsTheFile) {
    qvtest::WriteFile(local_, "not a phonebook at all");
    boxes_.Queue(platform::Answer::No);
    fMain& w = Load();
    // Answering No marks the window for a forced exit and leaves the damaged file exactly as it
    // was.
    EXPECT_TRUE(fMainTestAccess::ForceExit(w));
    EXPECT_TRUE(w.Exiting());
    EXPECT_FALSE(w.Db().IsOpen());
    EXPECT_EQ(qvtest::ReadFile(local_), "not a phonebook at all");
}

// Another user of the group-shared data folder put a phonebook there that
// is not the group's: a link to a private phonebook of theirs, or a file
// of their own group (a hard link to it). It is taken as a damaged file, so
// the calls' counters never land in it; the user's own files and files of
// the folder's group are the shared phonebook.
enum class Planted { LinkToPrivateFile, FileOfAnotherGroup };

class fMainPlantedPhonebook : public fMainPhonebook, public ::testing::WithParamInterface<Planted> {};

TEST_P(fMainPlantedPhonebook, IsTakenAsDamagedAndNeverWritten) {
    // The test needs a second user account; without one it is skipped with the reason given.
    if (const std::string why = qvtest::SecondUserSkipReason(); !why.empty()) GTEST_SKIP() << why;
    // The data folder is made shared with the office group, the case that lets another user put a
    // file there.
    ASSERT_TRUE(qvtest::ShareWithOfficeGroup(data_));
    qvtest::TempDir outside;
    // For the link case the private file lives outside the data folder; for the other group's file
    // it sits at the phonebook's own name.
    const std::string victim = GetParam() == Planted::LinkToPrivateFile ? outside / "contacts.dat" : local_;
    WritePhonebook(victim, 3);
    constexpr gid_t kPrivateGroup = 47199;
    // The file goes to the other user and to a group that is not the folder's, readable by that
    // owner only.
    ASSERT_EQ(::chown(victim.c_str(), qvtest::kOtherUser, kPrivateGroup), 0);
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    if (GetParam() == Planted::LinkToPrivateFile) {
        // The other user places a link named contacts.dat in the data folder, pointing at their
        // private file.
        ASSERT_TRUE(qvtest::PlantLinkAs(qvtest::kOtherUser, victim, local_));
    }
    const std::string before = qvtest::ReadFile(victim);
    boxes_.Queue(platform::Answer::Yes);
    fMain& w = Load();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, kDamagedText);
    ASSERT_TRUE(w.Db().IsOpen());
    EXPECT_EQ(w.Db().RecordCount(), 0);
    // A counter written after the load must land in the new file; the byte comparison below proves
    // the planted file is unchanged.
    w.Db().AddNew();
    w.Db().SetField("NumCalls", "1");
    // The planted name, link or file, is kept as the backup, untouched.
    EXPECT_EQ(qvtest::ReadFile(GetParam() == Planted::LinkToPrivateFile ? victim : data_ + "/contacts.bak"), before);
    // lstat rather than stat, so a link still at the name would show its own owner and not its
    // target's.
    struct stat st {};
    ASSERT_EQ(::lstat(local_.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid()) << "the new phonebook is the user's own";
}

INSTANTIATE_TEST_SUITE_P(Cases, fMainPlantedPhonebook,
                         ::testing::Values(Planted::LinkToPrivateFile, Planted::FileOfAnotherGroup),
                         [](const auto& info) {
                             return info.param == Planted::LinkToPrivateFile ? "LinkToPrivateFile"
                                                                             : "FileOfAnotherGroup";
                         });

TEST_F(fMainPhonebook, UncreatableFileShowsBothBoxesAndTheLoadGoesOn) {
    // A folder where the file should be: it can be neither made nor opened.
    QDir().mkpath(QString::fromStdString(local_));
    // A folder at the phonebook path makes both creating and opening fail. OK answers the create
    // box, Retry the first error box and Abort the second, so three boxes appear.
    boxes_.Queue(platform::Answer::OK);
    boxes_.Queue(platform::Answer::Retry);
    boxes_.Queue(platform::Answer::Abort);
    fMain& w = Load();
    ASSERT_EQ(boxes_.shown().size(), 3u);
    EXPECT_EQ(boxes_.shown()[0].text, "\r\nCould not create new phonebook file.");
    EXPECT_EQ(boxes_.shown()[0].title, "Quorvane Verasco");
    const platform::BoxRequest& error = boxes_.shown()[1];
    EXPECT_EQ(error.title, "Error");
    EXPECT_EQ(error.buttons, platform::Buttons::AbortRetryIgnore);
    EXPECT_NE(error.text.find("\r\nModule Name: fMain\r\nProcedure Name: StartPhonebook.\r\nDate: 3/14/2026 10:00:00 AM"
                              "\r\n\r\nPress Ctrl-C to copy this error to the clipboard and\r\n"
                              "press Ctrl-V to paste error into email for support."),
              std::string::npos)
        << error.text;
    // rfind from position 0 matches only at the start, so the text must begin with 'Error: '.
    EXPECT_EQ(error.text.rfind("Error: ", 0), 0u);
    // Retry tried the open again and showed the same box.
    EXPECT_EQ(boxes_.shown()[2].text, error.text);
    // After Abort the load goes on: no database is open, and the status still says the calls are
    // monitored.
    EXPECT_FALSE(w.Db().IsOpen());
    EXPECT_EQ(w.PanelText(1), " Monitoring Calls");
}

struct CompactCase {
    const char* name;
    int records;
    bool netClient;
    bool outlook;
    bool compacted;
};

class fMainCompactAtExit : public fMainPhonebook, public ::testing::WithParamInterface<CompactCase> {
protected:
    // Two files, made once: 2999 and 3000 records, one deleted in each.
    static void SetUpTestSuite() {
        // Both source files are written once for the whole suite; each test copies one of them
        // into the data folder.
        folder_ = std::make_unique<qvtest::TempDir>();
        WritePhonebook(*folder_ / "2999.dat", 2999);
        WritePhonebook(*folder_ / "3000.dat", 3000);
    }
    static void TearDownTestSuite() { folder_.reset(); }
    static inline std::unique_ptr<qvtest::TempDir> folder_;
};

TEST_P(fMainCompactAtExit, CompactsOnlyALargeFileItKeeps) {
    const CompactCase& c = GetParam();
    // Only At3000 compacts: 3000 records with neither NetClient nor UseOutLook set. Dropping the
    // deleted record leaves 2999 and hides the window; the other cases keep every record.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(*folder_ / (std::to_string(c.records) + ".dat")),
                            QString::fromStdString(local_)));
    if (c.netClient) Set("Network", "NetClient", "1");
    if (c.outlook) Set("PhoneBook", "UseOutLook", "1");
    fMain& w = Load();
    w.Form_Unload();
    EXPECT_FALSE(w.Db().IsOpen());
    EXPECT_EQ(RecordsIn(local_), c.compacted ? c.records - 1 : c.records);
    if (c.compacted) { EXPECT_TRUE(w.isHidden()); }
}

// The compaction hides the window first; what the exit stores is still
// the state the user left it in.
TEST_F(fMainCompactAtExit, TheExitKeepsTheWindowStateTheUserLeft) {
    // state is the WindowState expected in the per-user store; geometry says whether Width is
    // written to the settings file.
    struct Left {
        const char* name;
        std::function<void(fMain&)> leave;
        const char* state;
        bool geometry;
    };
    // A normal window stores 0 with its size. Maximised stores 2 and in the tray 1, and neither
    // writes Width.
    const Left cases[] = {
        {"normal", [](fMain&) {}, "0", true},
        {"maximised", [](fMain& w) { w.showMaximized(); }, "2", false},
        {"in the tray", [](fMain& w) { w.hide(); }, "1", false},
    };
    for (const Left& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs a fresh 3000-record file and the original settings file, because the
        // round before compacted the one and may have written the other.
        QFile::remove(QString::fromStdString(local_));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(*folder_ / "3000.dat"), QString::fromStdString(local_)));
        qvtest::WriteFile(ini_, qvtest::DataFile("mainwindow/Quorvane-pipeline4.ini"));
        fMain& w = Load();
        c.leave(w);
        QApplication::processEvents();
        w.Form_Unload();
        EXPECT_EQ(RecordsIn(local_), 2999);
        EXPECT_EQ(platform::userstore::ReadOr(DataFolders::kApplicationTitle, "Screen", "WindowState", ""), c.state);
        const std::string width = platform::profile::ReadString(ini_, "Options", "Width", "<none>", 100);
        EXPECT_EQ(width != "<none>", c.geometry) << width;
        if (c.geometry) {
            // Width is stored in twips, converted from the window's width in pixels.
            EXPECT_EQ(width, std::to_string(ToTwips(w.width())));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, fMainCompactAtExit,
                         ::testing::Values(CompactCase{"Below3000", 2999, false, false, false},
                                           CompactCase{"At3000", 3000, false, false, true},
                                           CompactCase{"LanClient", 3000, true, false, false},
                                           CompactCase{"Outlook", 3000, false, true, false}),
                         [](const ::testing::TestParamInfo<CompactCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mainwindow
