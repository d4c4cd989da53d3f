// The phonebook's import and export: the line splitter, the name split, the
// dates, every column rule, the rejects and duplicates, the summary, and
// round trips through "export.csv" against golden files.
#include "PhonebookFixture.h"

#include "common/DateTimeText.h"
#include "monitor/phonebook/PhonebookExport.h"
#include "monitor/phonebook/PhonebookImport.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace phonebook {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

TEST(ParseCSVLineTest, FieldsAsTheImportSplitsThem) {
    struct Row {
        const char* line;
        std::vector<std::string> fields;
    };
    const Row rows[] = {
        {"a,\"b,c\",d", {"a", "b,c", "d"}},
        {"a,b,", {"a", "b", ""}},
        {"", {""}},
        {"\"x\"y,z", {"x", "z"}},
        // Quotes as an older export of ours wrote them, not doubled: one
        // that is not followed by the delimiter or the end is text.
        {"\"Said \"call me back\"| twice\",\"x\"", {"Said \"call me back\"| twice", "x"}},
        {"\"Smith, Jones & \"Partners\"\",\"0\"", {"Smith, Jones & \"Partners\"", "0"}},
        {"\"\"Acme\"\",\"\"", {"\"Acme\"", ""}},
        {"\"a \"b\", c\",\"d\"", {"a \"b\", c", "d"}},
        {"\"He said \"no\"\",5551230001", {"He said \"no\"", "5551230001"}},
        {"\"a\"\",\"\"b\",c", {"a\",\"b", "c"}},  // doubled: a quote, a comma, a quote
        {"  \"quoted\" , next", {"quoted", " next"}},
        {"\"he said \"\"hi\"\"\",x", {"he said \"hi\"", "x"}},  // two quotes in a quoted field are one
        {"\"\",\"\"\"\"", {"", "\""}},
        {"\"two\nlines\",\"and\r\nthree\rhere\"", {"two\r\nlines", "and\r\nthree\r\nhere"}},
        {"\"open", {"open"}},
        {"\"", {""}},
        {" keep , blanks ", {" keep ", " blanks "}},
        {",", {"", ""}},
    };
    for (const Row& row : rows) EXPECT_THAT(ParseCSVLine(row.line, ','), ElementsAreArray(row.fields)) << row.line;
    EXPECT_THAT(ParseCSVLine("a\t\"b\tc\"\t", '\t'), ElementsAre("a", "b\tc", ""));
    platform::testing::ScriptedMessageBoxes boxes;
    EXPECT_THAT(ParseCSVLine(std::string(32768, 'x'), ','), ElementsAre(""));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_THAT(boxes.shown()[0].text, HasSubstr("Procedure Name: ParseCSVLine."));
    EXPECT_EQ(ParseCSVLine(std::string(32767, 'x'), ',').at(0).size(), 32767u);
}

TEST(SplitFullNameTest, TheFourForms) {
    struct Row {
        const char* value;
        const char* first;
        const char* last;
    };
    for (const Row& row : {Row{"Smith, John", "John", "Smith"}, Row{"Acme - Sales", "Acme", "- Sales"},
                           Row{"John Johnson", "John", "Johnson"}, Row{"24Seven", " ", "Z4Seven"},
                           Row{"1st National", "1st", "National"}, Row{"O'Brien, Pat", "Pat", "OBrien"},
                           Row{"  Van der Berg  ", "Van", "der Berg"}, Row{"a, b, c", "c", "a"}}) {
        const FullNameParts parts = SplitFullName(row.value);
        EXPECT_EQ(parts.first, row.first) << row.value;
        EXPECT_EQ(parts.last, row.last) << row.value;
    }
}

TEST(ReadDateTextTest, DatesAsTheyAreWritten) {
    struct Row {
        const char* text;
        const char* shortDate;  // "" when it is no date
    };
    for (const Row& row : {Row{"03/14/2026", "3/14/2026"}, Row{"3/14/2026", "3/14/2026"}, Row{"Mar 14, 2026", "3/14/2026"},
                           Row{"March 14 2026", "3/14/2026"}, Row{"14-Mar-2026", "3/14/2026"},
                           Row{"2026-03-14", "3/14/2026"}, Row{"3/14/26", "3/14/2026"}, Row{"1/2/85", "1/2/1985"},
                           Row{"3/14/2026 3:04:05 PM", "3/14/2026 3:04:05 PM"}, Row{"3/14/2026 15:04", "3/14/2026 3:04:00 PM"},
                           Row{"Mar 14, 2026  10:00am", "3/14/2026 10:00:00 AM"}, Row{"2/29/2024", "2/29/2024"},
                           Row{"2/29/2023", ""}, Row{"13/1/2026", ""}, Row{"5551234567", ""}, Row{"someday", ""},
                           Row{"3/14/2026 25:00", ""}, Row{"", ""}}) {
        const auto date = LIB::ReadDateText(row.text);
        EXPECT_EQ(date ? LIB::ShortDateText(*date) : "", row.shortDate) << row.text;
    }
}

class ImportExportTest : public pbtest::PhonebookTest {
protected:
    PhonebookImport::Outcome Import(const std::string& text, char delimiter = ',', bool duplicates = false) {
        PhonebookImport import(db, delimiter, duplicates);
        const auto outcome = import.Run(text);
        counters = import.Counters();
        return outcome;
    }
    std::string Export() {
        std::string error;
        const auto count = ExportCSV(db, dir / "export.csv", error);
        EXPECT_TRUE(count) << error;
        exported = count.value_or(-1);
        return qvtest::ReadFile(dir / "export.csv");
    }
    std::string Field(RecordNo record, const char* name) {
        db.SetCurrentRecord(record);
        return db.Field(name);
    }
    void ExpectCounters(int read, int imported, int fieldCount, int name, int number, int duplicates) {
        EXPECT_EQ(counters.linesRead, read);
        EXPECT_EQ(counters.imported, imported);
        EXPECT_EQ(counters.badFieldCount, fieldCount);
        EXPECT_EQ(counters.missingName, name);
        EXPECT_EQ(counters.missingNumber, number);
        EXPECT_EQ(counters.duplicates, duplicates);
    }

    platform::testing::ScriptedMessageBoxes boxes;
    ImportCounters counters;
    int exported = 0;
};

TEST_F(ImportExportTest, TheExportOfAPhonebookMatchesItsGoldenFile) {
    Add({{"First", "Mary"}, {"Last", "Major"}, {"Company", "Major & Co"}, {"Address", "1 Long Road\r\nBlock B, Floor 2"},
         {"City", "Leeds"}, {"Phone1", "5551230001"}, {"PhoneIcon", "12"}, {"NumCalls", "3"}, {"LastCall", "03/14/2026"},
         {"PrevCall", "01/02/2019"}, {"Notes", "Two lines,\r\nand a comma"}, {"BlockPage", "1"}});
    Add({{"First", "Gone"}, {"Last", "Away"}, {"Phone1", "5550000000"}});
    db.Delete();
    Add({{"First", "Tom"}, {"Last", "Tune"}, {"Phone2", "5551230002"}, {"PrevCall", "5551230003"},
         {"LastCall", "Mar 15, 2026"}, {"WaveFile", "tom.wav"}, {"Email", "tom@tune.example"}});
    const std::string text = Export();
    EXPECT_EQ(exported, 2);
    EXPECT_EQ(text, qvtest::DataFile("phonebook/import/export-golden.csv"));
}

TEST_F(ImportExportTest, AnExportImportedAgainGivesTheSameExport) {
    Import(qvtest::DataFile("phonebook/import/export-golden.csv"));
    ExpectCounters(2, 2, 0, 0, 0, 0);
    // Every value came back: the notes' two lines and comma, the address,
    // the icons, the counters; the old date in the fourth number did not.
    EXPECT_EQ(Field(1, "Notes"), "Two lines,\r\nand a comma");
    EXPECT_EQ(Field(1, "Address"), "1 Long Road\r\nBlock B, Floor 2");
    EXPECT_EQ(Field(1, "PrevCall"), "");
    EXPECT_EQ(Field(1, "LastCall"), "3/14/2026");
    EXPECT_EQ(Export(), qvtest::DataFile("phonebook/import/export-golden.csv"));
    // With the duplicate check every record is already there.
    Import(qvtest::DataFile("phonebook/import/export-golden.csv"), ',', true);
    ExpectCounters(2, 0, 0, 0, 0, 2);
    EXPECT_EQ(db.RecordCount(), 2);
}

// Contacts a phonebook holds that an export must carry whole: quotes
// anywhere in a value, commas, line breaks, tabs, accents, empty fields,
// leading and trailing blanks, fields filled to their width.
const pbtest::Contact kAwkwardContacts[] = {
    {{"First", "Tom"}, {"Last", "Tune"}, {"Company", "Smith, Jones & \"Partners\""}, {"Phone1", "5551230001"},
     {"Notes", "Said \"call me back\", twice"}},
    {{"First", "Jo \"JJ\""}, {"Last", "O\"Neil"}, {"Company", "\"Quoted\""}, {"Address", "\"The Mill\"\r\nLane, \"B\""},
     {"Phone1", "5551230002"}, {"URL", "http://example.com/?q=\"x\""}, {"Notes", "\"\""}},
    {{"First", "Jos\xE9"}, {"Last", "M\xFCller"}, {"Company", "a\",\"b"}, {"Address", "Stra\xDF" "e 5\r\nHof, 2. Stock"},
     {"City", "K\xF6ln"}, {"Country", "\xD6sterreich"}, {"Phone2", "5551230003"}, {"PhoneIcon", "12"},
     {"Notes", "Zeile eins,\r\n\tzwei \"einger\xFC" "ckt\"\r\n"}},
    {{"First", "  Ann "}, {"Last", " Able  "}, {"Company", "  spaced  "}, {"City", " York "}, {"Phone1", "5551230004"},
     {"Notes", "  padded  "}},
    {{"First", "Tab\there"}, {"Last", "Tab\t"}, {"Company", "\t"}, {"Phone3", "5551230005"},
     {"Email", "tab@example.com"}, {"Notes", "\ttab first, \"quote\" last\""}},
    {{"First", "Bo"}, {"Last", "Berg"}, {"Phone1", "5551230006"}},
    {{"First", std::string(20, '"')}, {"Last", std::string(19, 'l') + "\""}, {"Company", std::string(40, ',')},
     {"PrimaryID", "1"}, {"Address", std::string(25, '"') + "\r\n" + std::string(23, ',')}, {"City", "Leeds"},
     {"State", "NY"}, {"PostalCode", "10001-0001"}, {"Phone1", "55512300071234"}, {"PrevCall", "5551230008"},
     {"NumCalls", "12"}, {"LastCall", "3/14/2026"}, {"BlockPage", "1"}, {"WaveFile", "a\"b.wav"},
     {"Notes", std::string(350, '"') + std::string(350, 'n')}, {"Spare1", "1"}},
};

TEST_F(ImportExportTest, EveryExportOfOursIsReadBackWhole) {
    for (const pbtest::Contact& contact : kAwkwardContacts) Add(contact);
    const std::string exported = Export();
    const auto before = pbtest::AllFields(db);
    Empty();
    Import(exported);
    ExpectCounters(7, 7, 0, 0, 0, 0);
    const auto after = pbtest::AllFields(db);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_THAT(after[i], ElementsAreArray(before[i])) << "record " << i + 1;
    // And its export is the same file, byte for byte.
    EXPECT_EQ(Export(), exported);
}

TEST_F(ImportExportTest, AnOlderExportWithItsQuotesAsTheyAreIsReadWhole) {
    Import(qvtest::DataFile("phonebook/import/export-undoubled.csv"));
    ExpectCounters(4, 4, 0, 0, 0, 0);
    struct Row {
        RecordNo record;
        const char* field;
        const char* value;
    };
    const Row rows[] = {
        {1, "Company", "Smith, Jones & \"Partners\""},
        {1, "Notes", "Said \"call me back\", twice"},
        {2, "Company", "\"Able\" Ltd"},
        {2, "Address", "Flat \"2\"\r\n3 High St, Bath"},
        {2, "Notes", "\"quoted\" at the start and the end \"too\""},
        {3, "Company", "5\" Screens"},
        {3, "City", "K\xF6ln"},
        {3, "URL", "http://example.com/?q=\"x\""},
        {3, "Notes", "He said \"no\", then \"yes\""},
        {4, "Company", "O\"Hara, \"Big\" & Co"},
        {4, "Notes", "A lone \" quote, and a \"pair\" \"\""},
        {4, "Phone1", "5551230004"},
    };
    for (const Row& row : rows) EXPECT_EQ(Field(row.record, row.field), row.value) << row.record << " " << row.field;
}

TEST_F(ImportExportTest, EveryColumnRuleAndRejectOfAnOfficeFile) {
    boxes.Queue(platform::Answer::OK);      // too many fields: go on
    boxes.Queue(platform::Answer::Ignore);  // PRIMARYID 300
    boxes.Queue(platform::Answer::Ignore);  // a LASTCALL that is no date
    EXPECT_EQ(Import(qvtest::DataFile("phonebook/import/office.csv")), PhonebookImport::Outcome::Done);
    ExpectCounters(10, 6, 1, 0, 1, 2);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].title, "Invalid Field Count - Record #8 Skipped");
    EXPECT_THAT(boxes.shown()[0].text, HasSubstr("Too,Many,Fields,,,,,,,,,,,,,,,\r\n\r\n\r\nFields Required = 17\r\n"
                                                 "Field Count = 27"));
    EXPECT_EQ(boxes.shown()[1].text, "Error 6: Overflow\r\nin Phonebook.IMPORT.\r\nThe error occured at line: 10\r\n"
                                     "While Importing Big Flag\r\nImport Record #7");
    EXPECT_THAT(boxes.shown()[2].text, HasSubstr("Error 13: Type mismatch"));
    EXPECT_EQ(Export(), qvtest::DataFile("phonebook/import/office-export.csv"));
}

TEST_F(ImportExportTest, ATabFileInUtf8WithFirstAndLastColumns) {
    EXPECT_EQ(Import(qvtest::DataFile("phonebook/import/office.txt"), '\t'), PhonebookImport::Outcome::Done);
    // A FIRST column always gives a first name (a blank for an empty
    // one), which an empty LAST then takes: nobody is missing a name.
    ExpectCounters(3, 3, 0, 0, 0, 0);
    EXPECT_EQ(Field(3, "Last"), " ");
    EXPECT_EQ(Field(1, "First"), "J\xFCrgen");
    EXPECT_EQ(Field(1, "Last"), "M\xFCller");
    EXPECT_EQ(Field(1, "Notes"), "Zweite Zeile\r\nund eine, mit Komma");
    // An empty LAST takes the first name.
    EXPECT_EQ(Field(2, "Last"), "Tom");
    // A Windows-1252 file is taken as it is.
    Import("FIRST,LAST,PHONE1\r\nJ\xFCrgen,K\xF6nig,5550404040\r\n");
    EXPECT_EQ(Field(4, "Last"), "K\xF6nig");
}

TEST_F(ImportExportTest, NamesBeyondTheCodePageKeepTheirClosestLettersAndAreCounted) {
    struct Row {
        const char* first;  // UTF-8, as an address book exports it
        const char* last;
        const char* storedFirst;  // Windows-1252
        const char* storedLast;
        bool lost;
    };
    const Row rows[] = {
        {"\xC5\x81ukasz", "Wa\xC5\x82\xC4\x99sa", "Lukasz", "Walesa", true},          // Polish
        {"Th\xE1\xBB\x8B", "Nguy\xE1\xBB\x85n", "Thi", "Nguyen", true},                 // Vietnamese
        {"\xC8\x98tefan", "\xC5\xA2urcanu", "Stefan", "Turcanu", true},                 // Romanian
        {"\xC5\x90rs", "\xC4\x90\xE1\xBA\xB7ng", "Ors", "Dang", true},                  // Hungarian, Vietnamese
        {"\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "Nikos", "Ivan", true},  // Greek, Cyrillic
        {"\xCE\x98\xCE\xAD\xCE\xBA\xCE\xBB\xCE\xB1", "\xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1\xCE\xB4\xCF\x8C\xCF\x80\xCE\xBF\xCF\x85\xCE\xBB\xCE\xBF\xCF\x82",
         "Thekla", "Papadopoulos", true},  // two letters for one, "ou"
        {"\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0", "\xD0\x9A\xD0\xBE\xD0\xB2\xD0\xB0\xD0\xBB\xD1\x8C\xD1\x87\xD1\x83\xD0\xBA",
         "Zhanna", "Kovalchuk", true},  // the soft sign is not written
        {"J\xC3\xBCrgen", "Stra\xC3\x9F" "e", "J\xFCrgen", "Stra\xDF" "e", false},       // all in the code page
        {"Rene\xCC\x81", "Franc\xCC\xA7ois", "Ren\xE9", "Fran\xE7ois", false},           // decomposed marks
    };
    std::string file = "FIRST,LAST,PHONE1\r\n";
    int phone = 0;
    for (const Row& row : rows)
        file += std::string(row.first) + "," + row.last + ",555000000" + std::to_string(++phone) + "\r\n";
    Import(file);
    ExpectCounters(9, 9, 0, 0, 0, 0);
    std::vector<std::string> lost;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const RecordNo record = static_cast<RecordNo>(i + 1);
        EXPECT_EQ(Field(record, "First"), rows[i].storedFirst) << i;
        EXPECT_EQ(Field(record, "Last"), rows[i].storedLast) << i;
        if (rows[i].lost)
            lost.push_back("Record #" + std::to_string(i + 1) + ": " + rows[i].storedFirst + " " + rows[i].storedLast +
                           " (First, Last)");
    }
    EXPECT_EQ(counters.lettersLost, lost);
    const std::string summary = ImportSummaryText(counters);
    EXPECT_THAT(summary, HasSubstr("Duplicate Records were skipped\r\n\r\n7 Records Lost Letters The Phonebook "
                                   "Cannot Hold:\r\n    Record #1: Lukasz Walesa (First, Last)\r\n"));
    // A record that is not imported is not told.
    Import("FIRST,LAST,CITY,PHONE1\r\nAnn,Able,\xC5\x81\xC3\xB3\x64\xC5\xBA,5550000011\r\n"
           "\xC5\x81ukasz,Nowak,Warszawa,123\r\n");
    ExpectCounters(2, 1, 0, 0, 1, 0);
    EXPECT_EQ(Field(10, "City"), "L\xF3" "dz");
    EXPECT_THAT(counters.lettersLost, ElementsAre("Record #1: Ann Able (City)"));
}

TEST_F(ImportExportTest, TheSummaryNamesTheFieldsThatLostLettersOfEachRecord) {
    // As an address book exports them, in UTF-8: names that the phonebook
    // holds whole beside a company, street and note it cannot.
    Import("FIRST,LAST,COMPANY,ADDRESS,CITY,ZIP,EMAIL,PHONE1,NOTES\r\n"
           "John,Smith,\xC5\x81\xC3\xB3\x64\xC5\xBA Trading,ul. \xC5\x81\xC4\x85kowa 3,London,,,5550000001,"
           "Met in \xC5\x81\xC3\xB3\x64\xC5\xBA\r\n"
           "Anna,M\xC3\xBCller,,,K\xC3\xB6ln,,,5550000002,Gr\xC3\xBC\xC3\x9F" "e\r\n"
           ",,\xC5\xBB" "abka Sp.,,,\xC5\x81-01,,5550000003,\xC5\x81\r\n"
           "\xC3\x89lise,\xC5\x81\xC4\x85ka,,,,,\xC5\x82\xC4\x85ka@example.com,5550000004,x\r\n");
    ExpectCounters(4, 4, 0, 0, 0, 0);
    // Nobody's name lost a letter but the last one's; a note of one
    // letter is not kept, so nothing of it is told.
    EXPECT_THAT(counters.lettersLost, ElementsAre("Record #1: John Smith (Company, Street, Memo)",
                                                  "Record #3: Zabka Sp. (Company, Zip/Postal)",
                                                  "Record #4: \xC9lise Laka (Last, Email)"));
    EXPECT_THAT(ImportSummaryText(counters),
                HasSubstr("\r\n3 Records Lost Letters The Phonebook Cannot Hold:\r\n"
                          "    Record #1: John Smith (Company, Street, Memo)\r\n"));
    // A full name tells which of its two names lost letters.
    Import("FULLNAME,PHONE1\r\n\xC5\x81ukasz Smith,5550000005\r\nJohn \xC5\xBB" "ak,5550000006\r\n"
           "\xCE\xA9mega,5550000007\r\n");
    EXPECT_THAT(counters.lettersLost, ElementsAre("Record #1: Lukasz Smith (First)", "Record #2: John Zak (Last)",
                                                  "Record #3: Omega (Last)"));
}

TEST_F(ImportExportTest, HeaderNamesAreCheckedAgainstTheAcceptedList) {
    // NAME is part of FULLNAME: accepted and ignored; without LAST nobody
    // is rejected for a missing name.
    Import("name,phone1\r\nAnybody,5551231234\r\n");
    ExpectCounters(1, 1, 0, 0, 0, 0);
    EXPECT_EQ(Field(1, "Phone1"), "5551231234");
    EXPECT_EQ(Field(1, "Last"), "");
    EXPECT_EQ(Import("FIRST,ZIP CODE,PHONE1\r\nA,1,5551231235\r\n"), PhonebookImport::Outcome::InvalidHeader);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Invalid Header");
    const std::string names = "\r\nThe names this import reads are:\r\n"
                              "FULLNAME, FIRST, LAST, COMPANY, PRIMARYID, ADDRESS, CITY,\r\n"
                              "STATE, POSTALCODE, ZIP, COUNTRY, PHONE1, PHONE2, PHONE3,\r\n"
                              "PHONE4, PHONEICON, EMAIL, URL, NUMCALLS, LASTCALL, PREVCALL,\r\n"
                              "BLOCKPAGE, WAVEFILE, NOTES, SPARE1, SPARE2\r\n"
                              "Rename each column to one of them (for example \"First Name\" to FIRST,\r\n"
                              "\"Mobile Phone\" to PHONE2), or empty a column's name to leave it out.\r\n";
    EXPECT_EQ(boxes.shown()[0].text, "Invalid item in header row.\r\n\r\n\"ZIP CODE\" is not valid.\r\n"
                                     "Spaces not allowed in field names.\r\n\r\nFix headers and restart import.\r\n" +
                                         names);
    EXPECT_EQ(Import("FIRST,TELEPHONE\r\n"), PhonebookImport::Outcome::InvalidHeader);
    EXPECT_EQ(boxes.shown()[1].text, "Invalid item in header row.\r\n\r\n\"TELEPHONE\" is not valid.\r\n\r\n"
                                     "Fix headers and restart import.\r\n" +
                                         names);
    EXPECT_EQ(db.RecordCount(), 1);
}

TEST_F(ImportExportTest, ASpreadsheetsQuotedFieldsKeepTheirLineBreaksCommasAndQuotes) {
    struct Row {
        const char* file;
        char delimiter;
        int records;
    };
    // As a spreadsheet saves them: CSV UTF-8, and Text (Tab delimited) in
    // Windows-1252; a cell's line breaks are LF (one CR LF), its quotes doubled.
    for (const Row& row : {Row{"phonebook/import/spreadsheet.csv", ',', 6}, Row{"phonebook/import/spreadsheet.txt", '\t', 5}}) {
        SCOPED_TRACE(row.file);
        Empty();
        Import(qvtest::DataFile(row.file), row.delimiter);
        ExpectCounters(row.records, row.records, 0, 0, 0, 0);
        EXPECT_EQ(Field(1, "Address"), "1 Long Road\r\nBlock B, Floor 2");
        EXPECT_EQ(Field(1, "City"), "Leeds");
        EXPECT_EQ(Field(2, "Address"), "Unit 4\r\nThe Maltings\r\nMill Lane");
        EXPECT_EQ(Field(2, "Notes"), "Said \"call me back\", twice");
        EXPECT_EQ(Field(3, "First"), "Jos\xE9");
        EXPECT_EQ(Field(4, "Company"), "Able \"Ltd\"");
        EXPECT_EQ(Field(4, "Address"), "Flat 2\r\n3 High St");
        EXPECT_EQ(Field(4, "Notes"), "Two lines\r\nof notes");
        EXPECT_EQ(Field(5, "Phone1"), "5551230005");
    }
    // Records, not lines, are numbered.
    Import(qvtest::DataFile("phonebook/import/spreadsheet.csv"));
    EXPECT_THAT(counters.lettersLost, ElementsAre("Record #6: Li Wei (First, Last)"));
}

TEST_F(ImportExportTest, AFileOfOneLineRecordsReadsAsItAlwaysDid) {
    // A quote that never closes, or closes before more text, keeps to its
    // own line; the line after is a record of its own.
    Import("LAST,PHONE1,NOTES\r\n"
           "One,5550000001,\"open note\r\n"
           "Two,5550000002,\"quoted\"then more\r\n"
           "Three,5550000003,\"runs on\r\n"
           "Four,\"5550000004\",x\r\n");
    ExpectCounters(4, 4, 0, 0, 0, 0);
    EXPECT_EQ(Field(1, "Notes"), "open note");
    EXPECT_EQ(Field(2, "Notes"), "quoted");
    EXPECT_EQ(Field(3, "Notes"), "runs on");
    EXPECT_EQ(Field(4, "Phone1"), "5550000004");
    // A record with too many fields is still told by its place among the
    // records, whatever lines came before.
    boxes.Queue(platform::Answer::OK);
    Import("LAST,PHONE1,ADDRESS\r\nFive,5550000005,\"a\nb\"\r\nSix,5550000006,c,d\r\n");
    ExpectCounters(2, 1, 1, 0, 0, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Invalid Field Count - Record #2 Skipped");
}

TEST_F(ImportExportTest, EachRecordIsReadInTheEncodingItIsWrittenIn) {
    // UTF-8 without a byte-order mark, one city typed in Windows-1252.
    Import("FIRST,LAST,CITY,PHONE1\r\n"
           "Jos\xC3\xA9,Garc\xC3\xAD" "a,Sevilla,5550000001\r\n"
           "Anne,Dubois,Orl\xE9" "ans,5550000002\r\n"
           "J\xC3\xBCrgen,Schmidt,K\xC3\xB6ln,5550000003\r\n");
    ExpectCounters(3, 3, 0, 0, 0, 0);
    EXPECT_EQ(Field(1, "First"), "Jos\xE9");
    EXPECT_EQ(Field(1, "Last"), "Garc\xED" "a");
    EXPECT_EQ(Field(2, "City"), "Orl\xE9" "ans");
    EXPECT_EQ(Field(3, "First"), "J\xFCrgen");
    EXPECT_EQ(Field(3, "City"), "K\xF6ln");
    EXPECT_TRUE(counters.lettersLost.empty());
}

TEST_F(ImportExportTest, CancelInTheFieldCountBoxEndsTheImportAndAbortInAnErrorEndsItWithoutSummary) {
    boxes.Queue(platform::Answer::Cancel);
    EXPECT_EQ(Import("LAST,PHONE1\r\nOne,5550000001\r\nTwo,5550000002,extra\r\nThree,5550000003\r\n"),
              PhonebookImport::Outcome::Done);
    ExpectCounters(2, 1, 1, 0, 0, 0);
    boxes.Queue(platform::Answer::Abort);
    EXPECT_EQ(Import("LAST,PHONE1,SPARE1\r\nFour,5550000004,999\r\nFive,5550000005,1\r\n"),
              PhonebookImport::Outcome::Aborted);
    EXPECT_EQ(db.RecordCount(), 1);
}

TEST_F(ImportExportTest, TheBoxesOfRecordsComeInTheirOrder) {
    // A record with a field too many, then one too long to read.
    boxes.Queue(platform::Answer::OK);
    Import("LAST,PHONE1\r\nOne,5550000001,extra\r\nTwo," + std::string(33000, '5') + "\r\nThree,5550000003\r\n");
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "Invalid Field Count - Record #1 Skipped");
    EXPECT_THAT(boxes.shown()[1].text, HasSubstr("Procedure Name: ParseCSVLine."));
    ExpectCounters(3, 1, 1, 1, 0, 0);
}

TEST_F(ImportExportTest, ADuplicateMergesItsFirstNameIntoTheContactsNotes) {
    Add({{"First", "Mary"}, {"Last", "Major"}, {"Phone1", "5551230001"}, {"Notes", "old notes"}});
    Add({{"First", "Tom"}, {"Last", "Tune"}, {"Phone3", "5551230002"}});
    // FIRST before the number: merged at the number; after it: merged at FIRST.
    Import("FIRST,LAST,PHONE1\r\nTom,Other,5551230001\r\nTom,Tune,5551230002\r\n", ',', true);
    ExpectCounters(2, 0, 0, 0, 0, 2);
    EXPECT_EQ(Field(1, "Notes"), "Tom\r\nold notes");
    EXPECT_EQ(Field(2, "Notes"), "");  // the same first name: unchanged
    Import("PHONE1,FIRST\r\n(555) 123-0001,Ann\r\n5551230001,\r\n", ',', true);
    ExpectCounters(2, 0, 0, 0, 0, 2);
    // A blank first name is not merged.
    EXPECT_EQ(Field(1, "Notes"), "Ann\r\nTom\r\nold notes");
    // Without the check the same rows are new records.
    Import("FIRST,LAST,PHONE1\r\nTom,Other,5551230001\r\n");
    ExpectCounters(1, 1, 0, 0, 0, 0);
}

TEST_F(ImportExportTest, MissingNamesAndNumbersAreRejected) {
    Import("LAST,PHONE1,PHONE4\r\n,5550000001,\r\nNoPhone,123,\r\nDated,,03/04/2020\r\nFourth,,5550000009\r\n");
    ExpectCounters(4, 1, 0, 1, 2, 0);
    EXPECT_EQ(Field(1, "PrevCall"), "5550000009");
    // Notes are cut at the field's 700 characters.
    Import("LAST,PHONE1,NOTES\r\nLong,5550000010," + std::string(800, 'n') + "\r\n");
    EXPECT_EQ(Field(2, "Notes").size(), 700u);
}

}  // namespace
}  // namespace phonebook
