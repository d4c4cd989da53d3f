#include "monitor/program/ProgramSeams.h"

#include "monitor/notify/mail/MailSeams.h"

namespace program {

mainwindow::fMainSeams ProgramSeams() {
    mainwindow::fMainSeams seams;
    mail::InstallMailSeams(seams);
    return seams;
}

}  // namespace program
