/*
 * Connects the contacts code to the main window. OutlookCode's options are rebuilt from the
 * current settings and country code on every call, so a changed setting applies to the next
 * lookup. The services open contact cards, pick a folder and show a waiting lookup's progress; the
 * seams hand the main window's requests to OutlookCode. Loading the search fields also starts
 * reading the chosen folder and the status-bar follower of that reading.
 */
#include "monitor/phonebook/contacts/window/ContactsSeams.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "common/Utf8Text.h"
#include "monitor/mainwindow/MainWindowHolder.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/contacts/window/ContactCard.h"
#include "monitor/phonebook/contacts/window/ContactsProgress.h"
#include "platform/Desktop.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QFileDialog>

namespace contactswindow {

OutlookCode::Options OptionsOf(const settings::AppSettings& s, int countryCode) {
    OutlookCode::Options o;
    o.PopContact = s.PopContact;
    o.NewContact = s.NewContact;
    o.SearchSubFolders = s.SearchSubFolders;
    o.AddCountryCode = s.AddCountryCode;
    o.PopOnlyOneLine = s.PopOnlyOneLine;
    o.PopLine = s.PopLine;
    // The country code comes from the caller, not from the settings.
    o.CountryCode = countryCode;
    o.EntryID = s.EntryID;
    return o;
}

OutlookCode::Options OptionsOf(const mainwindow::fMain& main) {
    return OptionsOf(main.Settings(), main.Location().CountryCode);
}

ReadingPanel PanelOf(mainwindow::fMain& main) {
    ReadingPanel panel;
    panel.window = &main;
    // The lambdas hold main by reference, so the panel must not be used after that window is gone;
    // the follower's timer is its child and goes with it.
    panel.text = [&main] { return main.PanelText(1); };
    panel.setText = [&main](const std::string& text) { main.SetPanelText(1, text); };
    return panel;
}

bool ShowContactOf(const OutlookCode::Options& options, const std::string& digits) {
    calls::CallerMatch match;
    // A non-empty result is taken as a contact found.
    return !OutlookCode::GetContact(options, digits, "In", true, 0, match).empty();
}

void AddContactFor(const OutlookCode::Options& options, const std::string& digits, const std::string& name) {
    OutlookCode::AddNewContact(options, digits, name, true);
}

void LookupContact(const OutlookCode::Options& options, const std::string& name, const std::string& number) {
    // One override cursor is taken off before the question box can show.
    QApplication::restoreOverrideCursor();
    const std::string digits = LIB::DigitsOnly(number);
    // A number without digits asks nothing; a found contact has already been shown.
    if (digits.empty() || ShowContactOf(options, digits)) return;
    if (platform::ShowBox("Contact doesn't exist.\r\n\r\nCreate a new one?", platform::Buttons::YesNo,
                          platform::Icon::Question, name + " " + number) != platform::Answer::Yes)
        return;
    AddContactFor(options, digits, name);
}

OutlookCode::Services DefaultContactServices(std::shared_ptr<mainwindow::MainWindowHolder> window) {
    OutlookCode::Services services;
    // A nullptr from ShowContact is ignored, as it has already told the user the card could not be
    // read.
    services.Display = [window](const contacts::ContactRef& ref) { ContactCard::ShowContact(window->Window(), ref); };
    services.DisplayNew = [window](const contacts::ContactDraft& draft, const std::string& folder) {
        ContactCard::ShowNew(window->Window(), draft, folder);
    };
    services.ChooseFolder = [](const std::string& start) -> std::optional<std::string> {
        const QString chosen = QFileDialog::getExistingDirectory(
            QApplication::activeWindow(), "Choose the contacts folder", QString::fromLocal8Bit(start.c_str()));
        // An empty choice, as a cancelled dialog gives, means no folder; paths go through the
        // local 8-bit encoding both ways.
        if (chosen.isEmpty()) return std::nullopt;
        return chosen.toLocal8Bit().toStdString();
    };
    services.Waiting = [window](const contacts::IndexProgress& progress) {
        // Nothing is shown once the window is gone.
        if (mainwindow::fMain* main = window->Window()) ShowReadingNow(PanelOf(*main), progress);
    };
    return services;
}

void PrepareContactsAtStart(const std::string& iniPath) {
    const settings::AppSettings stored(iniPath);
    // Only UseOutLook, SearchSubFolders and EntryID are read here; other options keep their
    // defaults, and with UseOutLook off nothing is prepared.
    if (!stored.ReadFlag(settings::keys::UseOutLook)) return;
    OutlookCode::Options options;
    options.SearchSubFolders = stored.ReadFlag(settings::keys::SearchSubFolders);
    options.EntryID = stored.Read(settings::keys::EntryID);
    OutlookCode::PrepareContacts(options);
}

namespace {

// The contacts' own place: their folder in the file manager.
void ShowContactsFolder(const std::string& folder) {
    platform::OpenFolderOrSay(folder, "The contacts folder could not be opened:\r\n" + utf8text::Utf8ToAnsi(folder),
                              DataFolders::kApplicationTitle);
}

}  // namespace

void InstallContacts(mainwindow::fMainSeams& seams) {
    InstallContacts(seams, DefaultContactServices(mainwindow::MainWindowHolder::FilledBy(seams)));
}

void InstallContacts(mainwindow::fMainSeams& seams, OutlookCode::Services services) {
    OutlookCode::SetServices(std::move(services));
    seams.LoadSearchFields = [](mainwindow::fMain& main) {
        OutlookCode::SetSearchFields(OutlookCode::LoadSearchFields(DataFolders::DataPath()));
        // The folder chosen now, read before its first lookup.
        OutlookCode::PrepareContacts(OptionsOf(main));
        FollowReading(PanelOf(main));
    };
    seams.ReleaseOutlook = [] { OutlookCode::ReleaseOutlook(); };
    // The holder is asked on every call; with no window yet the lookup gives an empty string.
    seams.OutlookContact = [holder = mainwindow::MainWindowHolder::FilledBy(seams)](
                               const std::string& number, const std::string& inOut, int coLine,
                               calls::CallerMatch& match) -> std::string {
        const mainwindow::fMain* main = holder->Window();
        if (!main) return "";
        return OutlookCode::GetContact(OptionsOf(*main), number, inOut, false, coLine, match);
    };
    seams.AddNewContact = [](mainwindow::fMain& main, const std::string& digits, const std::string& name) {
        OutlookCode::AddNewContact(OptionsOf(main), digits, name, false);
    };
    seams.ShowContact = [](mainwindow::fMain& main, const std::string& digits) {
        return ShowContactOf(OptionsOf(main), digits);
    };
    seams.ShowContacts = [](mainwindow::fMain& main) { ShowContactsFolder(OutlookCode::ContactsFolder(OptionsOf(main))); };
}

}  // namespace contactswindow
