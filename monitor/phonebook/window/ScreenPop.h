#pragma once
// The phonebook window's entry points for the rest of the monitor: the
// Phonebook command, the screen pop of an arriving call's contact, and the
// lookup of a caller from the caller list, the LCD view or a caller pop-up,
// which shows the caller's contact or offers a new one filled from the
// call. InstallPhonebook puts them behind the main window's seams.
#include "monitor/phonebook/window/Phonebook.h"

#include <functional>
#include <optional>
#include <string>

namespace mainwindow {
struct fMainSeams;
}

namespace phonebookwindow {

// The window over the host, loaded (its list filled) on first use.
Phonebook& LoadPhonebook(const PhonebookHost& host);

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

// The desktop's side of the window, which InstallPhonebook puts behind its
// hooks: the one-line question, the open-file dialog and the report
// program's start. Tests answer in its place.
struct PhonebookDesktop {
    std::function<std::optional<std::string>(QWidget* owner, const std::string& prompt, const std::string& title)>
        InputBox;
    std::function<std::optional<std::string>(QWidget* owner, const std::string& title, const std::string& folder,
                                             const std::string& filter)>
        OpenFileDialog;
    std::function<void(const std::string& argument, const std::string& callLogPath)> StartReports;
};
// The desktop's dialogs and the real report program.
PhonebookDesktop DesktopOfThePhonebook();

// Gives the main window's seams OpenPhonebook, PopPhonebookRecord,
// ShowPhonebookRecord, ShowLcdPhonebookRecord and UnloadPhonebook, and the
// phonebook window's InputBox, OpenFileDialog and StartReports from the
// desktop. Returns the phonebook window's seams, which the phonebook
// windows of the run get and the other parts' installers fill.
PhonebookSeams& InstallPhonebook(mainwindow::fMainSeams& seams, PhonebookDesktop desktop = DesktopOfThePhonebook());

}  // namespace phonebookwindow
