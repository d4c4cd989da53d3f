#pragma once
// Contacts from the contacts folder behind the main window's seams: the
// search fields loaded at the phonebook's start, the contacts released at
// exit, the caller's contact named and popped, a new caller's contact
// offered, and the caller list's lookup of a row shown in the contact card.
#include "monitor/phonebook/contacts/OutlookCode.h"
#include "monitor/phonebook/contacts/window/ContactsProgress.h"

#include <memory>
#include <string>

namespace mainwindow {
class fMain;
struct fMainSeams;
class MainWindowHolder;
}

namespace settings {
class AppSettings;
}

namespace contactswindow {

// The held settings the contact operations read: from these settings
// with the country dialed from, or from the main window's.
OutlookCode::Options OptionsOf(const settings::AppSettings& s, int countryCode);
OutlookCode::Options OptionsOf(const mainwindow::fMain& main);
// The main window's status bar, where the contacts' reading shows.
ReadingPanel PanelOf(mainwindow::fMain& main);

// A manual lookup's halves (the caller pop-up's name click): the contact
// holding the digits shown in the contact card (false when none), and a
// new contact for the caller shown there.
bool ShowContactOf(const OutlookCode::Options& options, const std::string& digits);
void AddContactFor(const OutlookCode::Options& options, const std::string& digits, const std::string& name);

// The lookup of a caller by name and number from a command (the caller
// list, a pop-up): the contact shown, else the question whether to make one.
void LookupContact(const OutlookCode::Options& options, const std::string& name, const std::string& number);

// The windows behind OutlookCode's services: the contact card and the
// desktop's folder dialog, over the window the holder holds.
OutlookCode::Services DefaultContactServices(std::shared_ptr<mainwindow::MainWindowHolder> window);

// At the program's start, while the splash shows: the contacts folder the
// settings file and the user's settings name, when contacts are chosen,
// read into the index on its own thread before the main window loads.
void PrepareContactsAtStart(const std::string& iniPath);

// Gives the main window's seams LoadSearchFields (which also has the chosen
// folder read on the index's thread, its progress in the status bar),
// ReleaseOutlook, OutlookContact, AddNewContact, ShowContact and
// ShowContacts; OutlookCode's services are these, or the windows of
// DefaultContactServices over the window made with the seams.
void InstallContacts(mainwindow::fMainSeams& seams);
void InstallContacts(mainwindow::fMainSeams& seams, OutlookCode::Services services);

}  // namespace contactswindow
