#include "monitor/program/ProgramSeams.h"

#include "monitor/notify/mail/MailSeams.h"
#include "monitor/phonebook/window/ScreenPop.h"
#include "monitor/program/CallIdElDriver.h"

namespace program {

mainwindow::fMainSeams ProgramSeams() {
    mainwindow::fMainSeams seams;
    mail::InstallMailSeams(seams);
    phonebookwindow::InstallPhonebook(seams);
    InstallEthernetDriver(seams);
    return seams;
}

}  // namespace program
