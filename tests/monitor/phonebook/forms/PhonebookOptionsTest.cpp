// The phonebook options: what they show, what Save writes (settings file,
// per-user folder caption, the search-field file) and what it leaves, the
// folder choice, and the switch between phonebook and contacts.
#include "FormsFixture.h"

#include "monitor/phonebook/contacts/OutlookCode.h"
#include "monitor/phonebook/forms/ElidedPathLabel.h"
#include "monitor/phonebook/forms/PhonebookOptions.h"
#include "monitor/phonebook/window/MainWindowHost.h"
#include "platform/Folders.h"
#include "platform/testing/LayoutCheck.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

namespace phonebookforms::testing {
namespace {

using ::testing::IsEmpty;

// Opens the options dialog directly and shown, not through the modal menu, so its boxes can be set
// and read between calls.
class PhonebookOptionsTest : public FormsTest {
protected:
    PhonebookOptions& Dialog() {
        if (!main_) Load();
        // Form_Load fills the boxes from the settings; show makes visibility and layout checks
        // meaningful.
        dialog_ = new PhonebookOptions(phonebookwindow::HostOn(*main_));
        dialog_->Form_Load();
        dialog_->show();
        return *dialog_;
    }
    // Texts of the ticked phone boxes in cTelFields order.
    std::vector<std::string> Ticked() {
        std::vector<std::string> names;
        for (QCheckBox* box : dialog_->cTelFields)
            if (box->isChecked()) names.push_back(box->text().toStdString());
        return names;
    }
    std::string Ini(const char* key) {
        return platform::profile::ReadString(ini_, "PhoneBook", key, "<none>", 64);
    }
    std::string Dat() { return DataFolders::DataPath() + "/Outlook.dat"; }

    PhonebookOptions* dialog_ = nullptr;
};

// The local phonebook is the default: the contact fields frame is disabled with nothing ticked,
// and choosing contacts enables it and ticks the four default boxes.
TEST_F(PhonebookOptionsTest, ChoosingContactsTicksTheDefaultFieldsAndEnablesTheirFrame) {
    PhonebookOptions& d = Dialog();
    EXPECT_TRUE(d.oLocalPhonebook->isChecked());
    EXPECT_FALSE(d.fpOutlookFields->isEnabled());
    EXPECT_FALSE(d.cCreateNewContact->isEnabled());
    EXPECT_THAT(Ticked(), IsEmpty());
    EXPECT_THAT(platform::testing::LayoutFaults(d), IsEmpty());
    d.oOutlook->click();
    EXPECT_TRUE(d.fpOutlookFields->isEnabled());
    EXPECT_TRUE(d.cTelFields[13]->isEnabled());
    EXPECT_THAT(Ticked(), ::testing::ElementsAre("Business Phone", "Business 2", "Home Phone", "Mobile Phone"));
    // The default folder, as its user knows it.
    EXPECT_EQ(d.lFolder->text().toStdString(), "~/.local/share/contacts");
    EXPECT_EQ(d.lFolder->toolTip().toStdString(), "~/.local/share/contacts");
    // The country code in the box's caption comes from the main window's location.
    EXPECT_EQ(d.chkCcode->text().toStdString(), "Prefix Country Code (+" + std::to_string(main_->Location().CountryCode) +
                                                   ") To Number When Searching");
    EXPECT_THAT(platform::testing::LayoutFaults(d), IsEmpty());
}

// Boxes 13 and 9 are ticked in that order but written 9 first, one name per CR LF line, and the
// same list becomes the search fields in memory.
TEST_F(PhonebookOptionsTest, SavingContactsWritesTheTickedFieldsInBoxOrder) {
    PhonebookOptions& d = Dialog();
    d.oOutlook->click();
    for (QCheckBox* box : d.cTelFields) box->setChecked(false);
    d.cTelFields[13]->setChecked(true);  // Pager
    d.cTelFields[9]->setChecked(true);   // Home Fax
    d.cCreateNewContact->setChecked(true);
    d.tLine->setText(" 3 ");
    d.cSave_Click();
    EXPECT_TRUE(d.Saved);
    EXPECT_EQ(qvtest::ReadFile(Dat()), "HomeFaxNumber\r\nPagerNumber\r\n");
    EXPECT_THAT(OutlookCode::SearchFields(), ::testing::ElementsAre("HomeFaxNumber", "PagerNumber"));
    // A true setting is written as "-1".
    EXPECT_EQ(Ini("UseOutLook"), "-1");
    EXPECT_EQ(Ini("PopContact"), "1");
    EXPECT_EQ(Ini("NewContact"), "1");
    EXPECT_EQ(Ini("MonitoredLine"), "3");
    EXPECT_TRUE(main_->Settings().UseOutLook);
    EXPECT_TRUE(main_->Settings().NewContact);
    EXPECT_EQ(main_->Settings().PopLine, 3);
    EXPECT_EQ(platform::userstore::Read(DataFolders::kApplicationTitle, "Outlook", "Folder").value_or(""),
              "~/.local/share/contacts");
}

// An empty line box deletes MonitoredLine; with the local phonebook chosen, neither the
// search-field file nor the per-user folder caption is written.
TEST_F(PhonebookOptionsTest, AnEmptyLineBoxRemovesTheKeyAndThePhonebookLeavesTheFileAlone) {
    Set("PhoneBook", "MonitoredLine", "2");
    PhonebookOptions& d = Dialog();
    d.tLine->clear();
    d.cSave_Click();
    EXPECT_EQ(Ini("MonitoredLine"), "<none>");
    EXPECT_EQ(Ini("UseOutLook"), "0");
    EXPECT_FALSE(platform::folders::FileExists(Dat()));
    EXPECT_FALSE(platform::userstore::Read(DataFolders::kApplicationTitle, "Outlook", "Folder"));
    // The line in memory stays as it was when the box holds no number.
    EXPECT_EQ(main_->Settings().PopLine, 2);
}

TEST_F(PhonebookOptionsTest, CancelChangesNothingAndTheMenuReportsIt) {
    Load();
    const std::string before = qvtest::ReadFile(ini_);
    // The action runs once the dialog the menu opens is modal: contacts are chosen and popping
    // turned off, then Cancel.
    WhenModal([](QWidget* modal) {
        auto* d = qobject_cast<PhonebookOptions*>(modal);
        ASSERT_NE(d, nullptr);
        d->oOutlook->click();
        d->cPopPhonebook->setChecked(false);
        d->cCancel->click();
    });
    // OptionsChanged reports no change, the settings file is byte for byte the same, and the
    // phonebook database stays open.
    EXPECT_FALSE(PhonebookOptions::OptionsChanged(*phonebookwindow::HostOn(*main_)));
    EXPECT_EQ(qvtest::ReadFile(ini_), before);
    EXPECT_FALSE(main_->Settings().UseOutLook);
    EXPECT_TRUE(main_->Db().IsOpen());
}

// Saving contacts closes the phonebook window, clears its path and closes the database; switching
// back reopens contacts.dat.
TEST_F(PhonebookOptionsTest, TheMenuSwitchesBetweenThePhonebookAndTheContacts) {
    Open();
    WhenModal([](QWidget* modal) {
        auto* d = qobject_cast<PhonebookOptions*>(modal);
        ASSERT_NE(d, nullptr);
        d->oOutlook->click();
        d->cSave->click();
    });
    main_->MenuItem("PhoneBook ScreenPop &Options")->trigger();
    // The phonebook window is removed by a deferred delete, so posted deletes are flushed before
    // Current is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(phonebookwindow::Phonebook::Current(), nullptr);
    EXPECT_TRUE(main_->Files().PhonebookPath.empty());
    EXPECT_FALSE(main_->Db().IsOpen());
    WhenModal([](QWidget* modal) {
        auto* d = qobject_cast<PhonebookOptions*>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->oOutlook->isChecked());
        d->oLocalPhonebook->click();
        d->cSave->click();
    });
    main_->MenuItem("PhoneBook ScreenPop &Options")->trigger();
    EXPECT_EQ(main_->Files().PhonebookPath, DataFolders::DataPath() + "/contacts.dat");
    EXPECT_TRUE(main_->Db().IsOpen());
}

// The label elides the middle with "…", and the tip holds the whole path with the home folder as
// "~", while EntryID keeps the absolute path.
TEST_F(PhonebookOptionsTest, ALongFolderIsShortenedInTheMiddleWithTheWholePathAsTip) {
    const std::string deep = std::string(std::getenv("HOME")) + "/Documents/Office of the Quorvane Verasco Branch" +
                             "/Shared address books of the front desk/contacts";
    std::filesystem::create_directories(deep);
    UseContacts();
    PhonebookOptions& d = Dialog();
    chosenFolder_ = deep;
    d.cmdFolder->click();
    const std::string whole = "~/Documents/Office of the Quorvane Verasco Branch/Shared address books of the front "
                              "desk/contacts";
    EXPECT_EQ(main_->Settings().EntryID, deep);
    EXPECT_EQ(d.lFolder->toolTip().toStdString(), whole);
    const QString shown = d.lFolder->text();
    EXPECT_TRUE(shown.startsWith("~/Doc")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("contacts")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_THAT(platform::testing::LayoutFaults(d), IsEmpty());
    // What is kept for the folder is the whole of it.
    d.cSave->click();
    // The saved folder caption is the whole "~" form, not the shortened label text.
    EXPECT_EQ(platform::userstore::Read(DataFolders::kApplicationTitle, "Outlook", "Folder").value_or(""), whole);
}

// A chosen folder that is not a contact folder is still shown in the label's tip, but EntryID
// keeps the old folder and a message box explains.
TEST_F(PhonebookOptionsTest, TheFolderButtonKeepsOnlyAContactFolder) {
    UseContacts();
    PhonebookOptions& d = Dialog();
    chosenFolder_ = contactsFolder_ + "/Mail";
    d.cmdFolder->click();
    EXPECT_EQ(d.lFolder->toolTip().toStdString(), contactsFolder_ + "/Mail");
    EXPECT_EQ(main_->Settings().EntryID, contactsFolder_);
    EXPECT_EQ(LastBox().text.substr(0, 45), "The folder you chose is not a Contact folder.");
    chosenFolder_ = contactsFolder_ + "/Family";
    d.cmdFolder->click();
    EXPECT_EQ(d.lFolder->toolTip().toStdString(), contactsFolder_ + "/Family");
    // An accepted folder is stored in EntryID and in the user store at once, before any Save.
    EXPECT_EQ(main_->Settings().EntryID, contactsFolder_ + "/Family");
    EXPECT_EQ(platform::userstore::Read(DataFolders::kApplicationTitle, "OutLook", "EntryID").value_or(""),
              contactsFolder_ + "/Family");
}

}  // namespace
}  // namespace phonebookforms::testing
