#include "monitor/phonebook/forms/PhonebookForms.h"

#include "monitor/mainwindow/fMain.h"
#include "monitor/phonebook/window/MainWindowHost.h"
#include "monitor/phonebook/forms/MemoForm.h"
#include "monitor/phonebook/forms/PhonebookOptions.h"
#include "monitor/phonebook/forms/Search.h"
#include "monitor/phonebook/window/Phonebook.h"

namespace phonebookforms {

void InstallPhonebookForms(mainwindow::fMainSeams& seams, phonebookwindow::PhonebookSeams& window) {
    seams.ShowPhonebookOptions = [](mainwindow::fMain& main) {
        return PhonebookOptions::OptionsChanged(*phonebookwindow::HostOn(main));
    };
    // The commands ask for the notes of a number only with the phonebook
    // chosen; with contacts they show the contact instead.
    seams.ShowMemo = [](mainwindow::fMain& main, const std::string& phone) { ShowNotes(main, "", phone); };
    window.ShowSearch = [](phonebookwindow::Phonebook& phonebook) { Search::ShowFor(phonebook); };
    window.RunFileCommand = [](phonebookwindow::Phonebook& phonebook, phonebookwindow::FileCommand command) {
        phonebookwindow::RunFileCommand(phonebook, command);
    };
}

}  // namespace phonebookforms
