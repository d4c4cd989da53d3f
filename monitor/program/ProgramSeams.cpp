#include "monitor/program/ProgramSeams.h"

#include "monitor/notify/mail/MailSeams.h"
#include "monitor/phonebook/dialing/DialingParts.h"
#include "monitor/phonebook/window/ScreenPop.h"

namespace program {

mainwindow::fMainSeams ProgramSeams() {
    mainwindow::fMainSeams seams;
    mail::InstallMailSeams(seams);
    // The dialer asks the alerts whether a page holds the modem
    // (DialingServices::PagingInProgress); until they answer, none does.
    phonebookwindow::PhonebookSeams phonebook = phonebookwindow::DefaultPhonebookSeams();
    dialing::InstallDialing(seams, phonebook);
    phonebookwindow::InstallPhonebook(seams, std::move(phonebook));
    return seams;
}

}  // namespace program
