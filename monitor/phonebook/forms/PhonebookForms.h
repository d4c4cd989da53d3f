#pragma once
// The phonebook's smaller windows behind the seams that open them: the
// phonebook options (the main window's "PhoneBook ScreenPop &Options"), the
// notes window ("&Memo"), and, for the phonebook window, its search window
// and its File menu (import, export, re-index).
namespace mainwindow {
struct fMainSeams;
}
namespace phonebookwindow {
struct PhonebookSeams;
}

namespace phonebookforms {

void InstallPhonebookForms(mainwindow::fMainSeams& seams, phonebookwindow::PhonebookSeams& window);

}  // namespace phonebookforms
