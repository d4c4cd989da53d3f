// Naming a caller from the phonebook database and filling the line's
// context.
#include "monitor/core/calls/GetNameMatch.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/PhonebookRecord.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Record = std::map<std::string, std::string>;

// Record 1. Its PrimaryID of "0" gives a name of first and last name, and its address, city and
// state join into a two-line address.
Record Smith() {
    return {{"First", "John"}, {"Last", "Smith"}, {"Company", "Acme Ltd"}, {"PrimaryID", "0"},
            {"Phone1", "5551234567"}, {"Address", "12 Main St"}, {"City", "Springfield"},
            {"State", "IL"}, {"BlockPage", "0"}};
}

// Records are numbered from 1 in the order they are added: Smith 1, Ann 2, Bea 3, Second 4. Ann's
// number is only in PrevCall, and her Phone3 is also Bea's Phone1. Record 4 repeats Smith's
// Phone1, to test which of two equal numbers wins.
class GetNameMatchTest : public ::testing::Test {
protected:
    GetNameMatchTest() {
        EXPECT_TRUE(DBmodule::CreatePhonebook(db, dir / "contacts.dat"));
        db.Open(dir / "contacts.dat");
        Add(Smith());
        Add({{"First", "Ann"}, {"Last", "Old"}, {"PrevCall", "5550001111"}, {"Phone3", "5559998888"}});
        Add({{"First", "Bea"}, {"Last", "Field"}, {"Phone1", "5559998888"}, {"Company", " Bea's Bakery "},
             {"PrimaryID", "1"}});
        Add({{"First", "Second"}, {"Phone1", "5551234567"}});
    }

    // AddNew makes a new record the current one, so each SetField writes into it; the map gives
    // its fields in key order.
    void Add(const Record& record) {
        db.AddNew();
        for (const auto& [field, value] : record) db.SetField(field, value);
    }

    std::string Match(const std::string& number, const std::string& inOut = "In", bool fromNet = false,
                      int line = 2) {
        return calls::GetNameMatch(line, number, "Unknown Name", inOut, fromNet, match, options, services);
    }

    qvtest::TempDir dir;
    phonebook::Database db{phonebook::PhonebookRecord::NumberFields()};
    calls::CallerMatch match;
    calls::NameMatchOptions options;
    // The database is passed by address; the two empty members are the callbacks that later tests
    // set (popRecord, outlookContact).
    calls::NameMatchServices services{&db, {}, {}};
};

TEST_F(GetNameMatchTest, NamesAMatchedCallerAndFillsTheLine) {
    EXPECT_EQ(Match("5551234567"), "John Smith");
    EXPECT_TRUE(match.matched);
    EXPECT_TRUE(match.searched);
    EXPECT_EQ(match.recordNo, 1);
    // Lookup leaves the database on the matched record.
    EXPECT_EQ(db.CurrentRecord(), 1);  // the pipeline updates this record next
    EXPECT_EQ(match.address, "12 Main St\r\nSpringfield IL");
    EXPECT_FALSE(match.noNotify);
}

// Record 2 comes first but holds the number only in Phone3, so record 3 wins because its Phone1
// holds it. Its PrimaryID "1" makes the name its company, without the spaces around it. It has no
// address fields, so the address is empty.
TEST_F(GetNameMatchTest, FieldOrderDecidesThenTheFirstRecord) {
    // Phone3 of record 2 and Phone1 of record 3 hold the same number.
    EXPECT_EQ(Match("5559998888"), "Bea's Bakery");
    EXPECT_EQ(match.recordNo, 3);
    EXPECT_EQ(match.address, "");
    // Found by its fourth number only.
    EXPECT_EQ(Match("5550001111"), "Ann Old");
    EXPECT_EQ(match.recordNo, 2);
    // Two records with the same Phone1: the first wins.
    Match("5551234567");
    EXPECT_EQ(match.recordNo, 1);
}

// Every field starts with leftover values, and the call is marked as coming from the LAN, to show
// that a failed lookup clears them all, LAN address included.
TEST_F(GetNameMatchTest, NoMatchClearsTheLineEvenForALanCall) {
    match = {true, 7, "LAN street", true, true, false, "", ""};
    EXPECT_EQ(Match("5550000000", "In", true), "Unknown Name");
    EXPECT_FALSE(match.matched);
    EXPECT_TRUE(match.searched);
    EXPECT_EQ(match.recordNo, 0);
    EXPECT_EQ(match.address, "");
    EXPECT_FALSE(match.noNotify);
    EXPECT_FALSE(match.popped);
}

// searched stays false here, which tells "no lookup made" apart from "looked and found nothing". A
// closed database and a null phonebook pointer must both give that result.
TEST_F(GetNameMatchTest, AClosedOrMissingPhonebookIsNoLookup) {
    db.Close();
    match.matched = true;
    EXPECT_EQ(Match("5551234567"), "Unknown Name");
    EXPECT_FALSE(match.matched);
    EXPECT_FALSE(match.searched);
    services.phonebook = nullptr;
    EXPECT_EQ(Match("5551234567"), "Unknown Name");
    EXPECT_FALSE(match.searched);
}

// Record 3 has no address fields, so the address the server sent survives. Record 1 has one, and
// it replaces the server's.
TEST_F(GetNameMatchTest, ALanCallKeepsItsAddressOnlyWhenTheRecordHasNone) {
    match.address = "From the server";
    Match("5559998888", "In", true);
    EXPECT_EQ(match.address, "From the server");
    Match("5551234567", "In", true);
    EXPECT_EQ(match.address, "12 Main St\r\nSpringfield IL");
}

// Before each change the current record is set back to 1. Before the first Match, the last record
// added (4) is current, so SetField alone would change the wrong record.
TEST_F(GetNameMatchTest, OnlyBlockPageOneSilencesTheCaller) {
    for (const auto& [flag, expected] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"0", false}, {"-1", false}}) {
        db.SetCurrentRecord(1);
        db.SetField("BlockPage", flag);
        Match("5551234567");
        EXPECT_EQ(match.noNotify, expected) << "BlockPage " << flag;
    }
}

TEST_F(GetNameMatchTest, PopsOnlyAMatchedIncomingCallerOnTheChosenLine) {
    std::vector<std::int32_t> popped;
    services.popRecord = [&](std::int32_t record) { popped.push_back(record); };
    options.popContact = true;
    options.popOnlyOneLine = true;
    options.popLine = 2;

    Match("5551234567", "In", false, 2);
    EXPECT_TRUE(match.popped);
    Match("5551234567", "In", false, 1);
    EXPECT_FALSE(match.popped);
    Match("5551234567", "Out", false, 2);
    EXPECT_FALSE(match.popped);
    Match("5550000000", "In", false, 2);
    EXPECT_FALSE(match.popped);
    EXPECT_EQ(popped, (std::vector<std::int32_t>{1}));
}

// With useOutlook set, the phonebook is never read. Without a contact callback nothing is
// searched; with one, its empty answer is a miss even for a number the phonebook holds.
TEST_F(GetNameMatchTest, OutlookContactsReplaceThePhonebook) {
    options.useOutlook = true;
    EXPECT_EQ(Match("5551234567"), "Unknown Name");  // no Outlook connection
    EXPECT_FALSE(match.searched);

    // The address is written on every call, and a name comes back only for 5557777777.
    services.outlookContact = [](const std::string& number, const std::string&, int,
                                 calls::CallerMatch& m) {
        m.address = "Outlook address";
        return number == "5557777777" ? std::string("Jane Doe") : std::string();
    };
    EXPECT_EQ(Match("5557777777"), "Jane Doe");
    EXPECT_TRUE(match.matched);
    EXPECT_EQ(match.address, "Outlook address");
    EXPECT_EQ(Match("5551234567"), "Unknown Name");
    EXPECT_FALSE(match.matched);
    EXPECT_TRUE(match.searched);
}

}  // namespace
