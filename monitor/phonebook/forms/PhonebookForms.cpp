#include "monitor/phonebook/forms/PhonebookForms.h"

#include "monitor/core/mainwindow/fMain.h"
#include "monitor/phonebook/forms/MemoForm.h"
#include "monitor/phonebook/forms/PhonebookOptions.h"
#include "monitor/phonebook/forms/Search.h"
#include "monitor/phonebook/window/Phonebook.h"

namespace phonebookforms {

void InstallPhonebookForms(mainwindow::fMainSeams& seams, phonebookwindow::PhonebookSeams& window) {
    seams.OpenPhonebookOptions = [](mainwindow::fMain& main) {
        if (PhonebookOptions::OptionsChanged(main)) ApplyPhonebookChoice(main);
    };
    seams.ShowNotes = [](mainwindow::fMain& main, const std::string& name, const std::string& number) {
        ShowNotes(main, name, number);
    };
    window.ShowSearch = [](phonebookwindow::Phonebook& phonebook) { Search::ShowFor(phonebook); };
    window.RunFileCommand = [](phonebookwindow::Phonebook& phonebook, phonebookwindow::FileCommand command) {
        phonebookwindow::RunFileCommand(phonebook, command);
    };
}

}  // namespace phonebookforms
