#include "monitor/program/ProgramSeams.h"

#include "monitor/notify/alerts/AlertParts.h"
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

    notify::AlertServices alerts;
    alerts.MailThis = mail::MailThis;
    alerts.MailNow = mail::MailNow;
    // A pop-up's name click: the phonebook window's lookup of the caller.
    alerts.LookupCaller = [](mainwindow::fMain& w, const std::string& digits, const std::string& name,
                             const std::string&, const std::string&) { phonebookwindow::LookupCaller(w, name, digits); };
    notify::InstallAlertSeams(seams, std::move(alerts));
    // A page holds the modem: the caller list's Dial waits for its end.
    seams.PagingInProgress = [](mainwindow::fMain& w) {
        const notify::AlertParts* parts = notify::AlertPartsOf(w);
        return parts != nullptr && parts->PagingInProgress;
    };
    return seams;
}

}  // namespace program
