/*
 * Builds the main window's seams by passing one fMainSeams value to each part's installer in turn,
 * then returns it filled. The phonebook installer runs first because the installers after it that
 * take phonebook need the seams it returns. Alert services are built per window from a callback:
 * each lambda holds that window by reference and forwards to the mail, phonebook or contacts code
 * for it.
 */
#include "monitor/program/ProgramSeams.h"

#include "monitor/mainwindow/history/CallHistorySeams.h"
#include "monitor/notify/alerts/window/AlertParts.h"
#include "monitor/notify/mail/window/MailSeams.h"
#include "monitor/phonebook/dialing/window/DialingParts.h"
#include "monitor/phonebook/contacts/window/ContactsSeams.h"
#include "monitor/phonebook/forms/PhonebookForms.h"
#include "monitor/notify/settings/window/Config.h"
#include "monitor/phonebook/window/ScreenPop.h"
#include "monitor/program/EthernetDriverSeams.h"
#include "monitor/program/LanWindow.h"

namespace program {

mainwindow::fMainSeams ProgramSeams() {
    mainwindow::fMainSeams seams;
    // This must stay first: name update, dialing, the forms and the dispatch page are all
    // installed against the reference returned here.
    phonebookwindow::PhonebookSeams& phonebook = phonebookwindow::InstallPhonebook(seams);
    mail::InstallMailSeams(seams);
    historywindow::InstallCallHistory(seams);
    historywindow::InstallNameUpdate(seams, phonebook);
    dialing::InstallDialing(seams, phonebook);
    phonebookforms::InstallPhonebookForms(seams, phonebook);
    notify::InstallDispatchPage(phonebook);
    contactswindow::InstallContacts(seams);
    InstallEthernetDriver(seams);
    InstallLanSharing(seams);
    settingsdialog::InstallSettingsDialog(seams);

    // Each window's alerts hand their e-mails to its mail client, and a
    // pop-up's name click to its phonebook window or, with contacts
    // chosen, to the caller's contact or a new one.
    notify::InstallAlertSeams(seams, [](mainwindow::fMain& w) {
        notify::AlertServices alerts;
        alerts.MailThis = [&w](const std::string& line, const std::string& number, const std::string& name) {
            mail::MailThis(w, line, number, name);
        };
        alerts.MailNow = [&w] { return mail::MailNow(w); };
        // The lookup takes the name before the digits, the reverse of the alert's order, and the
        // last two strings are ignored.
        alerts.LookupCaller = [&w](const std::string& digits, const std::string& name, const std::string&,
                                   const std::string&) { phonebookwindow::LookupCaller(w, name, digits); };
        // The window's contact options are looked up again on each call rather than captured once.
        alerts.ShowOutlookContact = [&w](const std::string& digits) { return contactswindow::ShowContactOf(contactswindow::OptionsOf(w), digits); };
        alerts.AddOutlookContact = [&w](const std::string& digits, const std::string& name) {
            contactswindow::AddContactFor(contactswindow::OptionsOf(w), digits, name);
        };
        return alerts;
    });
    return seams;
}

}  // namespace program
