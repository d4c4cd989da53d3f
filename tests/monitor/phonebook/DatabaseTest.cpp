/*
 * Tests of the phonebook Database through PhonebookTest, which provides db open on a new file at
 * path inside dir, and Add, which appends a record. They cover the field table and header bytes of
 * a new file, typed and width-limited field values, record numbering and deletion marks, Find and
 * FindNext, and the error code of each misuse. Records are numbered from 1, and a current record
 * of 0 means none.
 */
#include "monitor/phonebook/DbError.h"
#include "tests/monitor/phonebook/PhonebookFixture.h"

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace phonebook;
using pbtest::PhonebookTest;

namespace {

// The error a call raises, or 0.
template <typename F>
int ErrorOf(F&& call) {
    // Exceptions other than DbError pass through; callers compare the number with a DbErrorCode
    // cast to int.
    try {
        call();
    } catch (const DbError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace

TEST_F(PhonebookTest, NewFileHasTheContactFieldsInOrder) {
    const auto& fields = PhonebookRecord::Fields();
    ASSERT_EQ(db.FieldCount(), 23);
    // Field numbers start at 1, while the Fields() table is indexed from 0.
    for (int i = 1; i <= 23; ++i) {
        EXPECT_EQ(db.FieldName(i), fields[i - 1].name);
        EXPECT_EQ(db.FieldType(i), fields[i - 1].typeCode);
    }
    EXPECT_EQ(db.RecordCount(), 0);
    EXPECT_EQ(db.CurrentRecord(), 0);
    // Byte for byte the layout of the file's header: the magic, the
    // version, the sizes, then the change ring and the same field table
    // every earlier file carries.
    const std::string sound = qvtest::DataFile("phonebook/contacts-sound.dat");  // an older file
    const std::string made = qvtest::ReadFile(path);
    // 64 + 8 * 512 = 4160 bytes come before the field table. With its 736 bytes the file is 4896
    // bytes, the size the header itself records.
    const std::size_t ring = 64 + 8 * 512;
    ASSERT_EQ(made.size(), ring + 736);
    EXPECT_EQ(made.substr(0, 8), sound.substr(0, 8));
    EXPECT_EQ(made.substr(8, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(made.substr(12, 4), sound.substr(12, 4));
    EXPECT_EQ(made.substr(16, 4), std::string("\x20\x13\0\0", 4));  // header size 4896
    EXPECT_EQ(made.substr(20, 4), sound.substr(20, 4));
    EXPECT_EQ(made.substr(28, 4), std::string("\0\x02\0\0", 4));  // 512 ring slots
    // In a new file every byte from offset 32 up to the field table is zero.
    EXPECT_EQ(made.substr(32, ring - 32), std::string(ring - 32, '\0'));
    // The older file's table starts at offset 48, a new file's after the ring at 4160, and the
    // bytes are the same.
    EXPECT_EQ(made.substr(ring), sound.substr(48, 736));
}

TEST_F(PhonebookTest, FieldsStoreTypedValuesAndNamesIgnoreCase) {
    // A flag field holds -1 as well as 0 and 1, and field names match in any case.
    Add({{"First", "Bj\xf6rn"}, {"Notes", "line 1\r\nline 2"}, {"PrimaryID", "1"}, {"Spare1", "-1"}});
    EXPECT_EQ(db.Field("first"), "Bj\xf6rn");
    EXPECT_EQ(db.Field("NOTES"), "line 1\r\nline 2");
    EXPECT_EQ(db.Field("PrimaryID"), "1");
    EXPECT_EQ(db.Field("Spare1"), "-1");
    // An unset numeric field reads "0", an unset text field reads "".
    EXPECT_EQ(db.Field("BlockPage"), "0");
    EXPECT_EQ(db.Field("Prevcall"), "");
}

TEST_F(PhonebookTest, TextIsCutToItsWidth) {
    // The widths are State 2, Phone1 14 and Notes 700. Longer text is cut without an error.
    Add({{"State", "NYC"}, {"Phone1", "123456789012345678"}, {"Notes", std::string(800, 'n')}});
    EXPECT_EQ(db.Field("State"), "NY");
    EXPECT_EQ(db.Field("Phone1"), "12345678901234");
    EXPECT_EQ(db.Field("Notes"), std::string(700, 'n'));
}

TEST_F(PhonebookTest, WritesAreStoredAtOnce) {
    Add({{"First", "Ann"}, {"Phone1", "5551234567"}});
    Database other;
    // A second Database on the same file sees each write at once, with no close or flush in
    // between.
    other.Open(path);
    EXPECT_EQ(other.Field("First"), "Ann");
    db.SetField("First", "Anna");
    EXPECT_EQ(other.Field("First"), "Anna");
}

TEST_F(PhonebookTest, RecordNumbersWalkAndDeletedMarks) {
    for (const char* name : {"A", "B", "C"}) Add({{"Last", name}});
    EXPECT_EQ(db.CurrentRecord(), 3);
    db.SetCurrentRecord(2);
    // Delete only marks the record, so the count stays 3 and the walk still visits it.
    db.Delete();
    EXPECT_TRUE(db.Deleted());
    EXPECT_EQ(db.RecordCount(), 3);  // counted until compaction

    std::string walked;
    for (db.MoveFirst(); !db.Eof(); db.MoveNext())
        walked += db.Field("Last") + (db.Deleted() ? "*" : "") + std::to_string(db.CurrentRecord());
    // Each step appends the last name, "*" if deleted and the record number: A1, B*2, C3.
    EXPECT_EQ(walked, "A1B*2C3");
    EXPECT_EQ(db.CurrentRecord(), 0);

    db.SetCurrentRecord(3);
    EXPECT_EQ(db.Field("Last"), "C");
    db.Close();
    // The deletion mark is stored in the file and is still there after reopening.
    db.Open(path);
    db.SetCurrentRecord(2);
    EXPECT_TRUE(db.Deleted());
    EXPECT_EQ(db.Field("Last"), "B");
}

TEST_F(PhonebookTest, FindComparesWholeOrContainedIgnoringCase) {
    // Text is Windows-1252: \xfc is u-umlaut, \xdc its capital.
    Add({{"Last", "M\xfcller"}, {"Phone1", "5551234567"}});
    Add({{"Last", "Miller"}, {"Phone1", "5551234"}});
    Add({{"Last", "M\xdcLLERSON"}, {"Phone2", "5551234567"}});
    struct Case {
        const char* field;
        const char* op;
        const char* value;
        std::vector<RecordNo> found;
    };
    // "=" is exact and case-sensitive, so "5551234" matches only record 2. "HasLike" looks for the
    // text anywhere, ignoring case, including Windows-1252 capitals: "m\xfcller" finds record 1
    // and record 3 ("M\xdcLLERSON"). "ILL" finds only "Miller".
    const Case cases[] = {
        {"Phone1", "=", "5551234567", {1}},
        {"Phone1", "=", "5551234", {2}},
        {"Phone2", "=", "5551234567", {3}},
        {"Phone1", "=", "555", {}},
        {"Last", "=", "m\xfcller", {}},  // "=" is exact
        {"Last", "HasLike", "m\xfcller", {1, 3}},
        {"last", "haslike", "ILL", {2}},
        {"Last", "HasLike", "x", {}},
        {"Phone3", "=", "", {1, 2, 3}},       // empty compares like any value
    };
    for (const Case& c : cases) {
        std::vector<RecordNo> found;
        // The loop ends at NoMatch, which must leave the database at Eof.
        for (db.Find(c.field, c.op, c.value); !db.NoMatch(); db.FindNext()) found.push_back(db.CurrentRecord());
        EXPECT_EQ(found, c.found) << c.field << ' ' << c.op << ' ' << c.value;
        EXPECT_TRUE(db.Eof());
    }
}

TEST_F(PhonebookTest, DeletedRecordsNeverMatch) {
    // Record 1 is deleted below, so both "=" and "HasLike" skip it even where it alone matches.
    Add({{"Last", "Old"}, {"PrevCall", "5551234567"}, {"Phone1", "5550000001"}});
    Add({{"Last", "New"}, {"PrevCall", "5551234567"}});
    db.SetCurrentRecord(1);
    db.Delete();
    db.Find("PrevCall", "=", "5551234567");
    EXPECT_EQ(db.CurrentRecord(), 2);
    db.Find("Phone1", "=", "5550000001");
    EXPECT_TRUE(db.NoMatch());
    db.Find("Last", "HasLike", "Old");
    EXPECT_TRUE(db.NoMatch());
}

TEST_F(PhonebookTest, IndexFollowsFieldWrites) {
    Add({{"Phone1", "5551111111"}});
    Add({{"Phone1", "5552222222"}});
    db.SetCurrentRecord(1);
    db.SetField("Phone1", "5553333333");
    db.Find("Phone1", "=", "5551111111");
    EXPECT_TRUE(db.NoMatch());
    db.Find("Phone1", "=", "5553333333");
    EXPECT_EQ(db.CurrentRecord(), 1);
    db.SetCurrentRecord(2);
    // Clearing a value drops it from the index as well.
    db.SetField("Phone1", "");
    db.Find("Phone1", "=", "5552222222");
    EXPECT_TRUE(db.NoMatch());
}

TEST_F(PhonebookTest, FindNextGoesOnFromTheLastFoundRecordWhenOthersMovedMeanwhile) {
    for (int i = 0; i < 3; ++i) Add({{"Company", "Acme"}});
    db.Find("Company", "=", "Acme");
    db.SetCurrentRecord(3);  // a nested handler moved the current record
    // FindNext goes on from the last record found (1), not from the current record (3), so it
    // finds 2.
    db.FindNext();
    EXPECT_EQ(db.CurrentRecord(), 2);
}

TEST_F(PhonebookTest, TagIsKeptForTheCallers) {
    db.SetTag("INUSE");
    db.Close();
    // The tag outlives Close.
    EXPECT_EQ(db.Tag(), "INUSE");
}

TEST_F(PhonebookTest, ErrorsCallersTellApart) {
    Add({{"First", "Ann"}});
    Database closed;
    struct Case {
        const char* what;
        std::function<void()> call;
        DbErrorCode code;
    };
    // closed never opened a file, so every call on it raises NotOpen except Open itself. db holds
    // one record, so record 2 is past the end. Flag values must lie in -1..255.
    const Case cases[] = {
        {"missing file", [&] { closed.Open(dir / "none.dat"); }, DbErrorCode::FileNotFound},
        {"missing folder", [&] { closed.Open(dir / "none/contacts.dat"); }, DbErrorCode::PathNotFound},
        // A folder (or a FIFO) where the file was is taken for no file.
        {"folder as file", [&] { closed.Open(dir.path()); }, DbErrorCode::FileNotFound},
        {"field while closed", [&] { closed.Field("First"); }, DbErrorCode::NotOpen},
        {"find while closed", [&] { closed.Find("Phone1", "=", "1"); }, DbErrorCode::NotOpen},
        {"add while closed", [&] { closed.AddNew(); }, DbErrorCode::NotOpen},
        {"count while closed", [&] { closed.RecordCount(); }, DbErrorCode::NotOpen},
        {"unknown field", [&] { db.Field("Fax"); }, DbErrorCode::UnknownField},
        {"unknown operator", [&] { db.Find("First", "<", "A"); }, DbErrorCode::BadArgument},
        {"field number", [&] { db.FieldName(24); }, DbErrorCode::OutOfRange},
        {"record 0", [&] { db.SetCurrentRecord(0); }, DbErrorCode::NoCurrentRecord},
        {"record past end", [&] { db.SetCurrentRecord(2); }, DbErrorCode::NoCurrentRecord},
        {"flag from text", [&] { db.SetField("BlockPage", "yes"); }, DbErrorCode::TypeMismatch},
        {"flag above a byte", [&] { db.SetField("PrimaryID", "256"); }, DbErrorCode::Overflow},
        {"flag below -1", [&] { db.SetField("PrimaryID", "-2"); }, DbErrorCode::Overflow},
        {"compact missing", [&] { db.Compact(dir / "none.dat"); }, DbErrorCode::FileNotFound},
        {"index unknown field", [&] { db.Index(path, "Fax"); }, DbErrorCode::UnknownField},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), static_cast<int>(c.code)) << c.what;
    db.MoveFirst();
    db.MoveNext();  // past the end: no current record
    EXPECT_EQ(ErrorOf([&] { db.Field("First"); }), static_cast<int>(DbErrorCode::NoCurrentRecord));
    // Field names given to Index also ignore case.
    EXPECT_EQ(ErrorOf([&] { db.Index(path, "last"); }), 0);
    // With no current record the write is refused, even though 255 lies within the flag range.
    EXPECT_EQ(ErrorOf([&] { db.SetField("PrimaryID", " 255 "); }), static_cast<int>(DbErrorCode::NoCurrentRecord));
}

TEST_F(PhonebookTest, CreateNeverReplacesAFile) {
    Add({{"First", "Ann"}});
    // Create refuses an existing file, an empty schema and a text field of width 0. None of these
    // refusals touches the open file or its record.
    EXPECT_FALSE(db.Create(path));
    db.ClearSchema();
    EXPECT_FALSE(db.Create(dir / "empty-schema.dat"));
    db.AddField("Name", 0, 0);  // a text field needs a width
    EXPECT_FALSE(db.Create(dir / "no-width.dat"));
    EXPECT_FALSE(qvtest::ReadFile(path).empty());
    db.SetCurrentRecord(1);
    EXPECT_EQ(db.Field("First"), "Ann");
}

TEST_F(PhonebookTest, ReadOnlyFileReadsButRefusesWrites) {
    Add({{"First", "Ann"}});
    db.Close();
    // Root bypasses file permissions, so the read-only check would not hold.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes any file";
    ::chmod(path.c_str(), 0444);
    db.Open(path);
    EXPECT_EQ(db.Field("First"), "Ann");
    // The file still opens and reads, but each write raises FileAccess.
    EXPECT_EQ(ErrorOf([&] { db.SetField("First", "Bo"); }), static_cast<int>(DbErrorCode::FileAccess));
}
