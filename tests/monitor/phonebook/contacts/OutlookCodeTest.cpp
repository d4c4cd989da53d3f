// The contact lookups the call pipeline and the commands make in a contacts
// folder: the search fields and their file, the country code, the address,
// the pop rules, a moved folder, a new contact and the folder choice.
#include "ContactsFixture.h"

#include "monitor/phonebook/contacts/OutlookCode.h"
#include "platform/Folders.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace OutlookCode {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class OutlookCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_.Set(2026, 3, 14, 10, 0, 0);
        root_ = contacts::testing::CopyFixture(dir_, "office");
        options_.EntryID = root_;
        Services services;
        services.Display = [this](const contacts::ContactRef& ref) { shown_.push_back(ref.file); };
        services.DisplayNew = [this](const contacts::ContactDraft& draft, const std::string& folder) {
            drafts_.push_back(draft);
            newFolders_.push_back(folder);
        };
        services.ChooseFolder = [this](const std::string&) { return chosen_; };
        SetServices(services);
        SetSearchFields(LoadSearchFields(dir_.path()));
        ResetFolderWarning();
        ReleaseOutlook();
    }
    void TearDown() override {
        ReleaseOutlook();
        SetServices({});
    }
    std::string Lookup(const std::string& number, const std::string& kind = "In", int line = 1, bool display = false) {
        match_ = {};
        match_.address = "from the LAN";
        return GetContact(options_, number, kind, display, line, match_);
    }

    platform::testing::FakeClock clock_;
    platform::testing::ScriptedMessageBoxes boxes_;
    qvtest::TempDir dir_;
    std::string root_;
    Options options_;
    calls::CallerMatch match_;
    std::vector<std::string> shown_, newFolders_;
    std::vector<contacts::ContactDraft> drafts_;
    std::optional<std::string> chosen_;
};

TEST_F(OutlookCodeTest, ACallerIsNamedFromTheDefaultFieldsWithTheMailingAddress) {
    EXPECT_EQ(Lookup("5552013344"), "Anna Bergstr\xF6m");
    EXPECT_TRUE(match_.matched);
    EXPECT_EQ(match_.address, "12 Harbour Road\r\nPortsmouth NH");
    EXPECT_FALSE(match_.popped);
    EXPECT_THAT(shown_, IsEmpty());
    // Released after a lookup that showed nothing.
    EXPECT_FALSE(Attached());
    // A home fax is not among the default fields; nothing found clears
    // the line's address.
    EXPECT_EQ(Lookup("5552017070"), "");
    EXPECT_FALSE(match_.matched);
    EXPECT_EQ(match_.address, "");
    // The manual lookups (line 0) leave the match flag alone.
    match_ = {};
    match_.matched = true;
    EXPECT_EQ(GetContact(options_, "0000000", "In", false, 0, match_), "");
    EXPECT_TRUE(match_.matched);
}

// Outside North America, whose numbers meet their cards with or without
// the country code, the search prefixes the code when asked; a new contact
// is written with it when asked, North American or not.
TEST_F(OutlookCodeTest, TheCountryCodeIsPrefixedWhenAsked) {
    qvtest::WriteFile(root_ + "/ivy.vcf",
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ivy Marsh\r\nTEL;TYPE=WORK:+44 20 7946 0018\r\nEND:VCARD\r\n");
    options_.CountryCode = 44;
    EXPECT_EQ(Lookup("2079460018"), "");
    options_.AddCountryCode = true;
    EXPECT_EQ(Lookup("2079460018"), "Ivy Marsh");
    options_.CountryCode = 1;
    options_.AddCountryCode = false;
    AddNewContact(options_, "5550001111", "NEW CALLER", true);
    options_.AddCountryCode = true;
    AddNewContact(options_, "5550001111", "J\xFCrgen", true);
    ASSERT_EQ(drafts_.size(), 2u);
    // A new card shows the caller's number in the display mask.
    EXPECT_EQ(drafts_[0].numbers.at(0).text, "(555) 000-1111");
    EXPECT_EQ(drafts_[1].numbers.at(0).text, "+1 (555) 000-1111");
    EXPECT_EQ(drafts_[1].numbers.at(0).field, contacts::PhoneField::Business);
    EXPECT_EQ(drafts_[1].fullName, "J\xC3\xBCrgen");
    EXPECT_THAT(newFolders_, ElementsAre(root_, root_));
}

TEST_F(OutlookCodeTest, AnIncomingMatchPopsTheContactOnTheChosenLineOnly) {
    options_.PopContact = true;
    options_.PopOnlyOneLine = true;
    options_.PopLine = 1;
    EXPECT_EQ(Lookup("5551110001", "In", 2), "John Smith");
    EXPECT_FALSE(match_.popped);
    EXPECT_EQ(Lookup("5551110001", "Out", 1), "John Smith");
    EXPECT_FALSE(match_.popped);
    EXPECT_THAT(shown_, IsEmpty());
    EXPECT_EQ(Lookup("5551110001", "In", 1), "John Smith");
    EXPECT_TRUE(match_.popped);
    EXPECT_THAT(shown_, ElementsAre(root_ + "/smith-john-1.vcf"));
    // A shown contact keeps the folder attached.
    EXPECT_TRUE(Attached());
    // The display flag shows it whatever the pop options.
    options_.PopContact = false;
    EXPECT_EQ(Lookup("5550000000", "In", 0, true), "");
    EXPECT_EQ(Lookup("5551110001", "In", 0, true), "John Smith");
    EXPECT_EQ(shown_.size(), 2u);
}

TEST_F(OutlookCodeTest, TheSearchFieldsFile) {
    EXPECT_THAT(LoadSearchFields(dir_.path()), ElementsAre("HomeTelephoneNumber", "BusinessTelephoneNumber",
                                                           "Business2TelephoneNumber", "MobileTelephoneNumber"));
    EXPECT_EQ(SearchFieldsText(dir_.path()),
              "HomeTelephoneNumberBusinessTelephoneNumberBusiness2TelephoneNumberMobileTelephoneNumber");
    ASSERT_TRUE(WriteSearchFields(dir_.path(), {"HomeFaxNumber", "PagerNumber"}));
    EXPECT_EQ(qvtest::ReadFile(dir_ / "Outlook.dat"), "HomeFaxNumber\r\nPagerNumber\r\n");
    qvtest::WriteFile(dir_ / "Outlook.dat", "HomeFaxNumber,\"CarTelephoneNumber\"\nPagerNumber");
    EXPECT_THAT(LoadSearchFields(dir_.path()), ElementsAre("HomeFaxNumber", "CarTelephoneNumber", "PagerNumber"));
    SetSearchFields(LoadSearchFields(dir_.path()));
    EXPECT_EQ(Lookup("5552017070"), "Anna Bergstr\xF6m");
    EXPECT_EQ(Lookup("5555550198"), "J\xFCrgen M\xFCller");
    // A file without lines: nobody is ever found.
    qvtest::WriteFile(dir_ / "Outlook.dat", "");
    SetSearchFields(LoadSearchFields(dir_.path()));
    EXPECT_THAT(SearchFields(), IsEmpty());
    EXPECT_EQ(Lookup("5552013344"), "");
}

TEST_F(OutlookCodeTest, AMovedFolderIsToldOnceUntilTheOptionsAreSaved) {
    options_.EntryID = root_ + "/gone";
    EXPECT_EQ(Lookup("5552013344"), "");
    EXPECT_EQ(Lookup("5552013344"), "");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_THAT(boxes_.shown()[0].text, HasSubstr("has moved or been deleted."));
    ResetFolderWarning();
    EXPECT_EQ(Lookup("5552013344"), "");
    EXPECT_EQ(boxes_.shown().size(), 2u);
    // The default folder is made on first use.
    options_.EntryID.clear();
    EXPECT_EQ(Lookup("5552013344"), "");
    EXPECT_TRUE(platform::folders::FolderExists(DefaultContactsFolder()));
    EXPECT_EQ(boxes_.shown().size(), 2u);
}

TEST(ShownFolderPath, TheHomeFolderIsATilde) {
    const std::string home = std::getenv("HOME");
    const struct {
        std::string path, shown;
    } cases[] = {
        {home + "/.local/share/contacts", "~/.local/share/contacts"},
        {home, "~"},
        {home + "x/contacts", home + "x/contacts"},
        {"/srv/office/contacts", "/srv/office/contacts"},
        {home + "/Kontakte/J\xC3\xBCrgen", "~/Kontakte/J\xFCrgen"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownFolderPath(c.path), c.shown) << c.path;
}

TEST_F(OutlookCodeTest, OnlyAContactFolderCanBeChosen) {
    chosen_ = root_ + "/Mail";
    PickedFolder picked = PickFolder(options_);
    EXPECT_EQ(picked.displayName, root_ + "/Mail");
    EXPECT_FALSE(picked.chosen);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_THAT(boxes_.shown()[0].text, HasSubstr("The folder you chose is not a Contact folder."));
    chosen_ = root_ + "/Family/";
    picked = PickFolder(options_);
    EXPECT_EQ(picked.displayName, root_ + "/Family");
    EXPECT_EQ(picked.chosen, root_ + "/Family");
    chosen_.reset();
    picked = PickFolder(options_);
    EXPECT_EQ(picked.displayName, "");
    EXPECT_FALSE(picked.chosen);
    EXPECT_THAT(BuildFolderCollection(root_), ElementsAre(root_, root_ + "/Archive/Clients", root_ + "/Family"));
}

}  // namespace
}  // namespace OutlookCode
