// Callers named and popped from a contacts folder, a new caller's contact
// offered and written only when saved, a contact edited in its card, and
// the caller list's lookup with contacts chosen.
#include "FormsFixture.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/Waiting.h"

#include "monitor/phonebook/contacts/window/ContactsProgress.h"

#include "monitor/mainwindow/CallerListModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gmock/gmock.h>

#include <filesystem>

namespace phonebookforms::testing {
namespace {

using contactswindow::ContactCard;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ContactsWindowTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        UseContacts();
    }
    void Call(int line, std::string number, std::string name = "CALLER", std::string inOut = "In") {
        std::string time = "10:00am";
        main_->CallReceived({line, number, name, time, inOut});
    }
    ContactCard* OnlyCard() {
        const auto cards = ContactCard::Open();
        return cards.size() == 1 ? cards.front() : nullptr;
    }
    std::vector<std::string> NewFiles() {
        std::vector<std::string> files;
        for (const auto& f : contacts::VCardFiles(contactsFolder_))
            if (f.find("/smith-") == std::string::npos && f.find("/anna-") == std::string::npos &&
                f.find("/several") == std::string::npos && f.find("/file-as") == std::string::npos &&
                f.find("/legacy") == std::string::npos)
                files.push_back(f);
        return files;
    }
};

TEST_F(ContactsWindowTest, AnIncomingCallerIsNamedAndPoppedFromTheFolder) {
    Load();
    Call(2, "5552013344");
    EXPECT_EQ(main_->Lines().LineCallerName[2], "Anna Bergstr\xF6m");
    EXPECT_TRUE(main_->Lines().LineMatched[2]);
    EXPECT_EQ(main_->Lines().LineAddress[2], "12 Harbour Road\r\nPortsmouth NH");
    ContactCard* card = OnlyCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->windowTitle(), QString::fromUtf8("Anna Bergstr\xC3\xB6m - Contact"));
    EXPECT_EQ(card->tCompany->text().toStdString(), "Nordvik Shipping");
    EXPECT_EQ(card->tNumber.size(), 4u);
    EXPECT_EQ(card->cKind[1]->currentText().toStdString(), "Mobile Phone");
    EXPECT_THAT(platform::testing::LayoutFaults(*card), IsEmpty());
    // The same contact again: the card shown is brought up, not a second one.
    Call(1, "5552013344");
    EXPECT_EQ(ContactCard::Open().size(), 1u);
    // Namesakes: each number names its own John Smith.
    Call(3, "5551110001");
    EXPECT_EQ(ContactCard::Open().size(), 2u);
    EXPECT_EQ(ContactCard::Open()[1]->Ref()->file, contactsFolder_ + "/smith-john-1.vcf");
}

// While the contacts folder is read, the status bar's first panel says how
// far the reading has come, and once it is done says again what it said.
TEST_F(ContactsWindowTest, TheStatusBarTellsHowFarTheFolderIsReadThenWhatItSaidBefore) {
    Load();
    main_->SetPanelText(1, " Monitoring Calls");
    contacts::IndexProgress progress{true, 30, 120};
    contactswindow::FollowReading(contactswindow::PanelOf(*main_), [&] { return progress; });
    const auto shows = [&](const std::string& text) {
        return qvtest::WaitFor([&] { return main_->PanelText(1) == text; }, 5000);
    };
    EXPECT_TRUE(shows(" Reading Contacts... 25%")) << main_->PanelText(1);
    progress.done = 120;
    EXPECT_TRUE(shows(" Reading Contacts... 100%")) << main_->PanelText(1);
    progress.reading = false;
    EXPECT_TRUE(shows(" Monitoring Calls")) << main_->PanelText(1);
    // Another text put there meanwhile stays.
    main_->SetPanelText(1, " Network Client: Connected");
    EXPECT_TRUE(qvtest::HoldsFor([&] { return main_->PanelText(1) == " Network Client: Connected"; }, 600));
}

TEST_F(ContactsWindowTest, ANewCallerGetsACardThatIsWrittenOnlyWhenSaved) {
    Set("PhoneBook", "NewContact", "1");
    Load();
    Call(1, "5559876543", "DOE JOHN");
    EXPECT_EQ(main_->Lines().LineCallerName[1], "Doe John");
    ContactCard* card = OnlyCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->windowTitle().toStdString(), "Doe John - Contact");
    // The caller's number in the display mask, as the cards on file show theirs.
    EXPECT_EQ(card->tNumber[0]->text().toStdString(), "(555) 987-6543");
    EXPECT_EQ(card->cKind[0]->currentText().toStdString(), "Business Phone");
    EXPECT_THAT(platform::testing::LayoutFaults(*card), IsEmpty());
    EXPECT_THAT(NewFiles(), IsEmpty());
    card->tFullName->setText("John Doe");
    card->tNumber[3]->setText("555 000 1212");  // the mobile row
    card->tNotes->setPlainText("Asked about, the price");
    EXPECT_TRUE(card->Save());
    ASSERT_EQ(NewFiles().size(), 1u);
    const std::string text = qvtest::ReadFile(NewFiles()[0]);
    EXPECT_THAT(text, HasSubstr("FN:John Doe\r\n"));
    EXPECT_THAT(text, HasSubstr("TEL;TYPE=WORK,VOICE:(555) 987-6543\r\n"));
    EXPECT_THAT(text, HasSubstr("TEL;TYPE=CELL:555 000 1212\r\n"));
    EXPECT_THAT(text, HasSubstr("NOTE:Asked about\\, the price\r\n"));
    // The next call from the number finds the new contact.
    Call(2, "5550001212");
    EXPECT_EQ(main_->Lines().LineCallerName[2], "John Doe");
    // A second save rewrites the same file.
    card->tCompany->setText("Doe Ltd");
    EXPECT_TRUE(card->Save());
    EXPECT_EQ(NewFiles().size(), 1u);
    EXPECT_THAT(qvtest::ReadFile(NewFiles()[0]), HasSubstr("ORG:Doe Ltd\r\n"));
    EXPECT_THAT(qvtest::ReadFile(NewFiles()[0]), HasSubstr("TEL;TYPE=CELL:555 000 1212\r\n"));
}

TEST_F(ContactsWindowTest, ClosingAChangedCardAsksAndNoWritesNothing) {
    Set("PhoneBook", "NewContact", "1");
    Load();
    Call(1, "5559876543", "DOE JOHN");
    ContactCard* card = OnlyCard();
    ASSERT_NE(card, nullptr);
    card->tCompany->setText("Doe Ltd");
    boxes_.Queue(platform::Answer::Cancel);
    card->close();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(LastBox().text, "Do you want to save the changes to this contact?");
    boxes_.Queue(platform::Answer::No);
    card->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_THAT(ContactCard::Open(), IsEmpty());
    EXPECT_THAT(NewFiles(), IsEmpty());
}

TEST_F(ContactsWindowTest, AnEditedContactIsWrittenBackKeepingWhatTheCardDoesNotShow) {
    Load();
    Call(1, "5553307777");  // Acme, the second card of a file of two
    ContactCard* card = OnlyCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->windowTitle().toStdString(), "Acme Plumbing - Contact");
    card->tCity->setText("Boston");
    EXPECT_TRUE(card->Save());
    const std::string text = qvtest::ReadFile(contactsFolder_ + "/several.vcf");
    EXPECT_THAT(text, HasSubstr("TEL;TYPE=work:5553307777\r\nADR:;;;Boston;;;\r\nEND:VCARD\r\n"));
    // The other card of the file is as it was.
    EXPECT_THAT(text, HasSubstr("ADR;TYPE=home:;;77 Quay Street\\, Flat 2;Salem;MA;01970;\r\n"));
    EXPECT_THAT(text, HasSubstr("item1.X-ABLABEL:Beeper\r\n"));
    // Changed by another program meanwhile: the save is refused.
    qvtest::WriteFile(contactsFolder_ + "/several.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Other\r\nEND:VCARD\r\n");
    card->tCity->setText("Salem");
    EXPECT_FALSE(card->Save());
    EXPECT_THAT(LastBox().text, HasSubstr("changed or removed by another program"));
    EXPECT_THAT(qvtest::ReadFile(contactsFolder_ + "/several.vcf"), HasSubstr("FN:Other"));
}

TEST_F(ContactsWindowTest, AnEditedCardWrittenWithLineFeedsKeepsThem) {
    // As the address books of Linux desktops write their cards.
    const std::string file = contactsFolder_ + "/lena.vcf";
    qvtest::WriteFile(file, "BEGIN:VCARD\nVERSION:3.0\nFN:Lena Field\nN:Field;Lena;;;\nTEL;TYPE=work:5553301234\n"
                            "END:VCARD\n");
    Load();
    Call(1, "5553301234");
    ContactCard* card = OnlyCard();
    ASSERT_NE(card, nullptr);
    card->tCity->setText("Oslo");
    EXPECT_TRUE(card->Save());
    EXPECT_EQ(qvtest::ReadFile(file), "BEGIN:VCARD\nVERSION:3.0\nFN:Lena Field\nN:Field;Lena;;;\n"
                                      "TEL;TYPE=work:5553301234\nADR:;;;Oslo;;;\nEND:VCARD\n");
}

// A card file another user made a link to a file of theirs: the card is
// shown from it, but its save is refused with a box, never writing through
// the link.
TEST_F(ContactsWindowTest, ASaveThroughALinkAnotherUserPlantedIsRefusedAndItsTargetLeftAlone) {
    if (const std::string why = qvtest::SecondUserSkipReason(); !why.empty()) GTEST_SKIP() << why;
    qvtest::TempDir outside;
    const std::string card = contactsFolder_ + "/several.vcf", theirs = outside / "several.vcf";
    const std::string before = qvtest::ReadFile(card);
    qvtest::WriteFile(theirs, before);
    ASSERT_TRUE(qvtest::PlantLinkAs(qvtest::kOtherUser, theirs, card));
    Load();
    Call(1, "5553307777");
    ContactCard* shown = OnlyCard();
    ASSERT_NE(shown, nullptr);
    shown->tCity->setText("Boston");
    EXPECT_FALSE(shown->Save());
    EXPECT_THAT(LastBox().text, HasSubstr("could not be saved"));
    EXPECT_EQ(qvtest::ReadFile(theirs), before);
    EXPECT_TRUE(std::filesystem::is_symlink(card));
}

TEST_F(ContactsWindowTest, TheCallerListLookupShowsTheContactOrOffersANewOne) {
    Set("PhoneBook", "PopContact", "0");
    Load();
    Call(1, "5551110001", "SMITH");
    Call(2, "5554443333", "NEW PERSON");
    EXPECT_THAT(ContactCard::Open(), IsEmpty());
    main_->ShowPhonebookRecord(0);
    ASSERT_NE(OnlyCard(), nullptr);
    EXPECT_EQ(OnlyCard()->tFullName->text().toStdString(), "John Smith");
    OnlyCard()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    boxes_.Queue(platform::Answer::No);
    main_->ShowPhonebookRecord(1);
    EXPECT_EQ(LastBox().text, "Contact doesn't exist.\r\n\r\nCreate a new one?");
    EXPECT_EQ(LastBox().title, "New Person 5554443333");  // the row's digits
    EXPECT_THAT(ContactCard::Open(), IsEmpty());
    boxes_.Queue(platform::Answer::Yes);
    main_->ShowPhonebookRecord(1);
    ASSERT_NE(OnlyCard(), nullptr);
    EXPECT_EQ(OnlyCard()->tFullName->text().toStdString(), "New Person");
    EXPECT_EQ(OnlyCard()->tNumber[0]->text().toStdString(), "(555) 444-3333");
    // The notes command with contacts chosen looks the caller up the same way.
    ASSERT_TRUE(main_->PrepareListPopup(0));
    main_->MenuItem("&Memo")->trigger();
    EXPECT_EQ(ContactCard::Open().size(), 2u);
}

}  // namespace
}  // namespace phonebookforms::testing
