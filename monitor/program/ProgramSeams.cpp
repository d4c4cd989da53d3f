#include "monitor/program/ProgramSeams.h"

#include "monitor/notify/mail/MailSeams.h"
#include "monitor/phonebook/contacts/window/ContactsSeams.h"
#include "monitor/phonebook/forms/PhonebookForms.h"
#include "monitor/phonebook/window/ScreenPop.h"
#include "monitor/program/CallIdElDriver.h"

namespace program {

mainwindow::fMainSeams ProgramSeams() {
    mainwindow::fMainSeams seams;
    mail::InstallMailSeams(seams);
    phonebookwindow::PhonebookSeams window = phonebookwindow::DefaultPhonebookSeams();
    phonebookforms::InstallPhonebookForms(seams, window);
    phonebookwindow::InstallPhonebook(seams, std::move(window));
    contactswindow::InstallContacts(seams);
    InstallEthernetDriver(seams);
    return seams;
}

}  // namespace program
