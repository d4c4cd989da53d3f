#include "monitor/program/ProgramSeams.h"

#include "monitor/core/history/window/CallHistorySeams.h"
#include "monitor/notify/mail/MailSeams.h"
#include "monitor/phonebook/window/ScreenPop.h"
#include "monitor/program/CallIdElDriver.h"

namespace program {

mainwindow::fMainSeams ProgramSeams() {
    mainwindow::fMainSeams seams;
    mail::InstallMailSeams(seams);
    historywindow::InstallCallHistory(seams);
    phonebookwindow::PhonebookSeams phonebook = phonebookwindow::DefaultPhonebookSeams();
    phonebook.NameUpdate = &historywindow::NameUpdate;
    phonebookwindow::InstallPhonebook(seams, std::move(phonebook));
    InstallEthernetDriver(seams);
    return seams;
}

}  // namespace program
