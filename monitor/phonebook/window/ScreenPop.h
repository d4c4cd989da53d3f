#pragma once
// The phonebook window's entry points for the rest of the monitor: the
// Phonebook command, the screen pop of an arriving call's contact, and the
// lookup of a caller from the caller list, the LCD view or a caller pop-up,
// which shows the caller's contact or offers a new one filled from the
// call. InstallPhonebook puts them behind the main window's seams.
#include "monitor/phonebook/window/Phonebook.h"

#include <string>

namespace mainwindow {
struct fMainSeams;
}

namespace phonebookwindow {

// The window of the run, loaded (its list filled) on first use.
Phonebook& LoadPhonebook(mainwindow::fMain& main);

// The File menu's and the toolbar's Phonebook command.
void OpenPhonebook(mainwindow::fMain& main);

// Shows a matched record. The record's number is taken before the window
// loads, since loading walks the file and moves its current record.
void PopRecord(mainwindow::fMain& main, phonebook::RecordNo record, const AddressTexts& address = {});

// Which numbers of a contact a lookup compares: the LCD view's lookup
// leaves out the fourth.
enum class LookupFields { AllFour, FirstThree };

// The lookup of a caller by its displayed name and number (any text; its
// digits are compared): the contact when one holds the number, else the
// offer of a new one with the number, the name split into first and last,
// and the address texts.
void LookupCaller(mainwindow::fMain& main, const std::string& name, const std::string& number,
                  const AddressTexts& address = {}, LookupFields fields = LookupFields::AllFour);

// The desktop's dialogs and the real report program start.
PhonebookSeams DefaultPhonebookSeams();
// Gives the main window's seams OpenPhonebook, PopPhonebookRecord,
// ShowPhonebookRecord, ShowLcdPhonebookRecord and UnloadPhonebook, and keeps the window's own seams for the window of
// the run.
void InstallPhonebook(mainwindow::fMainSeams& seams, PhonebookSeams window = DefaultPhonebookSeams());

}  // namespace phonebookwindow
