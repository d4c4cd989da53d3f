#include "monitor/program/ProgramSeams.h"

#include "monitor/notify/mail/MailSeams.h"
#include "monitor/phonebook/window/ScreenPop.h"
#include "monitor/program/CallIdElDriver.h"
#include "monitor/program/LanWindow.h"

namespace program {

mainwindow::fMainSeams ProgramSeams() {
    mainwindow::fMainSeams seams;
    mail::InstallMailSeams(seams);
    phonebookwindow::InstallPhonebook(seams);
    InstallEthernetDriver(seams);
    // After the Ethernet driver: it takes over the network start.
    InstallLanSharing(seams);
    return seams;
}

}  // namespace program
