#pragma once
// The main window and the phonebook window with the phonebook's smaller
// windows and the contacts behind their seams, the LAN notices recorded.
#include "tests/monitor/phonebook/contacts/ContactsFixture.h"
#include "tests/monitor/phonebook/window/PhonebookWindowFixture.h"

#include "monitor/phonebook/contacts/window/ContactCard.h"
#include "monitor/mainwindow/MainWindowHolder.h"
#include "monitor/phonebook/contacts/window/ContactsSeams.h"
#include "monitor/phonebook/forms/PhonebookForms.h"
#include "platform/UserStore.h"
#include "platform/testing/LayoutCheck.h"

#include <QApplication>
#include <QTimer>

namespace phonebookforms::testing {

// A contact with a memo, whom the memo and search cases look up.
inline const demo::Fields kMary{{"First", "Mary"}, {"Last", "Major"}, {"Phone1", "5551230001"}, {"Notes", "Likes tea"}};

class FormsTest : public phonebookwindow::testing::PhonebookWindowTest {
protected:
    void MoreSeams(mainwindow::fMainSeams& seams, phonebookwindow::PhonebookSeams& window) override {
        InstallPhonebookForms(seams, window);
        seams.Listeners.push_back([this](mainwindow::fMain& w) {
            QObject::connect(&w, &mainwindow::fMain::LanSendRequested, &w,
                             [this](const std::string& kind, const std::string& payload) {
                                 sent_.push_back(kind + payload);
                             });
        });
        OutlookCode::Services services =
            contactswindow::DefaultContactServices(mainwindow::MainWindowHolder::FilledBy(seams));
        services.ChooseFolder = [this](const std::string&) { return chosenFolder_; };
        contactswindow::InstallContacts(seams, services);
    }
    void TearDown() override {
        for (contactswindow::ContactCard* card : contactswindow::ContactCard::Open()) card->deleteLater();
        OutlookCode::ReleaseOutlook();
        OutlookCode::ResetFolderWarning();
        OutlookCode::SetSearchFields(OutlookCode::LoadSearchFields(""));
        PhonebookWindowTest::TearDown();
    }
    // Contacts from a copy of the office fixture folder.
    std::string UseContacts() {
        contactsFolder_ = contacts::testing::CopyFixture(contactsDir_, "office");
        Set("PhoneBook", "UseOutLook", "-1");
        platform::userstore::Write(DataFolders::kApplicationTitle, "OutLook", "EntryID", contactsFolder_);
        return contactsFolder_;
    }
    // Runs action once the modal window that a call opens is showing.
    static void WhenModal(std::function<void(QWidget*)> action) {
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            action(modal);
        });
    }

    std::vector<std::string> sent_;
    std::optional<std::string> chosenFolder_;
    qvtest::TempDir contactsDir_;
    std::string contactsFolder_;
};

}  // namespace phonebookforms::testing
