/*
 * Checks how DBmodule finds a caller's number in the fixture's phonebook. A match in an earlier
 * number field wins over one in an earlier record, only a whole field matches, and a date left in
 * PrevCall counts as no number. A closed database matches nothing, and asking whether numbers
 * exist leaves the current record where it was.
 */
#include "tests/monitor/phonebook/PhonebookFixture.h"

#include <gmock/gmock.h>

using namespace phonebook;
using pbtest::PhonebookTest;

TEST_F(PhonebookTest, FieldOrderDecidesNotRecordOrder) {
    Add({{"Last", "Third"}, {"Phone3", "5551234567"}});
    Add({{"Last", "First"}, {"Phone1", "5551234567"}});
    Add({{"Last", "Fourth"}, {"PrevCall", "5559999999"}});
    Add({{"Last", "Again"}, {"Phone1", "5551234567"}});
    // Records are numbered from 1 in the order they were added, so 0 can stand for no match.
    struct Case {
        const char* number;
        RecordNo record;  // 0: no match
    };
    const Case cases[] = {
        {"5551234567", 2},  // Phone1 of record 2 before Phone3 of record 1
        {"5559999999", 3},  // found in the fourth number
        {"555123456", 0},   // whole field only
        {"", 0},
    };
    for (const Case& c : cases) {
        // MatchNumber moves the current record to the match, which the next check reads.
        EXPECT_EQ(DBmodule::MatchNumber(db, c.number), c.record != 0) << c.number;
        if (c.record != 0) {
            EXPECT_EQ(db.CurrentRecord(), c.record) << c.number;
        }
    }
}

TEST_F(PhonebookTest, OldDateInPrevCallIsNoFourthNumber) {
    Add({{"PrevCall", "01/02/2003"}});
    // FourthNumber gives the field back only when it holds a number; a date yields an empty
    // string, and the date's digits match no contact.
    EXPECT_EQ(PhonebookRecord::FourthNumber(db.Field("PrevCall")), "");
    EXPECT_EQ(PhonebookRecord::FourthNumber("5551234567"), "5551234567");
    EXPECT_FALSE(DBmodule::MatchNumber(db, "01022003"));
}

TEST_F(PhonebookTest, ClosedDatabaseMatchesNothing) {
    Add({{"Phone1", "5551234567"}});
    db.Close();
    EXPECT_FALSE(DBmodule::MatchNumber(db, "5551234567"));
    RecordNo record = 1;
    EXPECT_FALSE(DBmodule::PhoneExists(db, "5551234567", record));
}

TEST_F(PhonebookTest, PhoneExistsGivesTheRecordAndRestoresTheCurrentOne) {
    Add({{"Phone2", "5551111111"}});
    Add({{"Phone1", "5552222222"}});
    Add({{"First", "Being imported"}});
    RecordNo record = 3;
    EXPECT_TRUE(DBmodule::PhoneExists(db, "5551111111", record));
    EXPECT_EQ(record, 1);
    EXPECT_EQ(db.CurrentRecord(), 3);
    // On a miss, record keeps the value it was passed in.
    record = 3;
    EXPECT_FALSE(DBmodule::PhoneExists(db, "5553333333", record));
    EXPECT_EQ(record, 3);
    EXPECT_EQ(db.CurrentRecord(), 3);
    // Many numbers at once, as the import asks for a batch of records.
    Add({{"Phone1", "5554444444"}, {"PrevCall", "5552222222"}});
    db.SetCurrentRecord(3);
    // Gives one record per number in the order asked, 0 for an unknown or empty one; 5552222222
    // gives 2 because Phone1 of record 2 comes before PrevCall of record 4.
    EXPECT_THAT(DBmodule::PhonesExist(db, {"5551111111", "5553333333", "", "5552222222", "5554444444"}),
                ::testing::ElementsAre(1, 0, 0, 2, 4));
    EXPECT_EQ(db.CurrentRecord(), 3);
    db.Close();
    EXPECT_THAT(DBmodule::PhonesExist(db, {"5551111111"}), ::testing::ElementsAre(0));
}

TEST_F(PhonebookTest, CallPipelineBookkeepingOnTheMatchedRecord) {
    Add({{"First", "Ann"}, {"Last", "Lee"}, {"Phone1", "5551234567"}, {"NumCalls", "4"}});
    ASSERT_TRUE(DBmodule::MatchNumber(db, "5551234567"));
    const RecordNo lineRecord = db.CurrentRecord();
    // The search moves the current record, so the matched record is set again before the counter
    // and date are written.
    db.Find("Last", "HasLike", "nobody");  // something else moved the record meanwhile
    db.SetCurrentRecord(lineRecord);
    db.SetField("NumCalls", std::to_string(std::stoi(db.Field("NumCalls")) + 1));
    db.SetField("LastCall", "03/04/2024");
    // Reopening shows that both writes reached the file.
    db.Close();
    db.Open(path);
    ASSERT_TRUE(DBmodule::MatchNumber(db, "5551234567"));
    EXPECT_EQ(db.Field("NumCalls"), "5");
    EXPECT_EQ(db.Field("LastCall"), "03/04/2024");
}
