/*
 * Checks how the phonebook Database and DBmodule treat damaged files. Each fixture is copied into
 * a temporary folder and opened, and the test compares the error number and the file's bytes
 * afterwards. A damaged file must fail to open and stay as it was, while the sound one reads back
 * its records. A damaged file is then moved aside under a numbered backup name, and an empty
 * phonebook is created at the old path.
 */
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbError.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace phonebook;

namespace {

// Returns the DbError number that Open raises, or 0 when the file opens; a failed open must also
// leave the Database closed.
int OpenError(const std::string& path) {
    Database db;
    try {
        db.Open(path);
    } catch (const DbError& error) {
        EXPECT_FALSE(db.IsOpen());
        return error.number();
    }
    return 0;
}

}  // namespace

TEST(DamagedFile, IsReportedAsBadFileFormatAndLeftAsItWas) {
    struct Case {
        const char* fixture;
        int error;
    };
    const Case cases[] = {
        {"contacts-sound.dat", 0},
        {"contacts-not-a-database.dat", 321},
        {"contacts-cut-short.dat", 321},
        {"contacts-bad-size.dat", 321},
    };
    qvtest::TempDir dir;
    for (const Case& c : cases) {
        // Each fixture is opened as a copy, so its bytes before the open can be compared with the
        // file afterwards.
        const std::string bytes = qvtest::DataFile(std::string("phonebook/") + c.fixture);
        const std::string path = dir / c.fixture;
        qvtest::WriteFile(path, bytes);
        EXPECT_EQ(OpenError(path), c.error) << c.fixture;
        // A failed open must neither repair nor truncate the file.
        EXPECT_EQ(qvtest::ReadFile(path), bytes) << c.fixture;
    }
    // An empty file has no fixture, so it is written here, and it must fail like the damaged ones.
    qvtest::WriteFile(dir / "empty.dat", "");
    EXPECT_EQ(OpenError(dir / "empty.dat"), 321);
}

TEST(DamagedFile, SoundFixtureReadsAsWritten) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "contacts.dat", qvtest::DataFile("phonebook/contacts-sound.dat"));
    Database db;
    db.Open(dir / "contacts.dat");
    ASSERT_EQ(db.RecordCount(), 2);
    // A match also makes the matching record current, so the fields read below are those of record
    // 2.
    ASSERT_TRUE(DBmodule::MatchNumber(db, "5559876543"));
    EXPECT_EQ(db.CurrentRecord(), 2);
    EXPECT_EQ(db.Field("Last"), "M\xfcller");
    EXPECT_EQ(db.Field("PrimaryID"), "1");
}

TEST(DamagedFile, ImpossibleTextLengthIsAnErrorNotGarbage) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "contacts.dat", qvtest::DataFile("phonebook/contacts-bad-length.dat"));
    Database db;
    // This file opens without error; the impossible length only raises when the field is read.
    db.Open(dir / "contacts.dat");
    try {
        db.Field("First");
        FAIL() << "read a length past its field";
    } catch (const DbError& error) {
        EXPECT_EQ(error.code(), DbErrorCode::BadFileFormat);
    }
}

TEST(DamagedFile, BackupNeverOverwritesAnEarlierBackup) {
    qvtest::TempDir dir;
    const std::string path = dir / "contacts.dat";
    qvtest::WriteFile(dir / "Contacts.BAK", "first backup");
    qvtest::WriteFile(path, "damaged 2");
    // An existing Contacts.BAK, in another case, is kept, and the backups take the next free
    // numbers 2 and 3.
    EXPECT_EQ(DBmodule::BackupDamagedPhonebook(path, dir.path()), dir / "contacts-2.bak");
    qvtest::WriteFile(path, "damaged 3");
    EXPECT_EQ(DBmodule::BackupDamagedPhonebook(path, dir.path()), dir / "contacts-3.bak");
    EXPECT_EQ(qvtest::ReadFile(dir / "Contacts.BAK"), "first backup");
    EXPECT_EQ(qvtest::ReadFile(dir / "contacts-2.bak"), "damaged 2");
    EXPECT_EQ(qvtest::ReadFile(dir / "contacts-3.bak"), "damaged 3");
    // The damaged file is moved away, not copied, which leaves the path free for the new
    // phonebook.
    EXPECT_FALSE(std::filesystem::exists(path));

    // The repair then starts an empty phonebook under the old name.
    Database db;
    ASSERT_TRUE(DBmodule::CreatePhonebook(db, path));
    db.Open(path);
    EXPECT_EQ(db.RecordCount(), 0);
}

TEST(DamagedFile, BackupOfAMissingFileFails) {
    qvtest::TempDir dir;
    try {
        DBmodule::BackupDamagedPhonebook(dir / "contacts.dat", dir.path());
        FAIL();
    } catch (const DbError& error) {
        EXPECT_EQ(error.code(), DbErrorCode::FileNotFound);
    }
}

TEST(CreatePhonebook, FailureShowsTheBox) {
    // Created before the call so that it records the box the failed create shows.
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir dir;
    Database db;
    EXPECT_FALSE(DBmodule::CreatePhonebook(db, dir / "missing/contacts.dat"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "\r\nCould not create new phonebook file.");
    EXPECT_EQ(boxes.shown()[0].title, "Quorvane Verasco");
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
}
