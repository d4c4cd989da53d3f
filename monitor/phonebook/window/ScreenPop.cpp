#include "monitor/phonebook/window/ScreenPop.h"

#include "common/LIB.h"
#include "monitor/mainwindow/ReportsLauncher.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbError.h"
#include "platform/AnsiText.h"
#include "platform/FileDialogs.h"

#include <QApplication>

#include <memory>

namespace phonebookwindow {
namespace {

// The seams of the run's phonebook windows. Each wiring of a main window
// (a test makes many in one process) starts a set of its own.
std::unique_ptr<PhonebookSeams>& installedSeams() {
    static std::unique_ptr<PhonebookSeams> seams = std::make_unique<PhonebookSeams>();
    return seams;
}

// The number's record, 0 when none holds it.
phonebook::RecordNo MatchedRecord(phonebook::Database& db, const std::string& digits, LookupFields fields) {
    if (fields == LookupFields::AllFour) return DBmodule::MatchNumber(db, digits) ? db.CurrentRecord() : 0;
    db.FindInFields({"Phone1", "Phone2", "Phone3"}, digits);
    return db.NoMatch() ? 0 : db.CurrentRecord();
}

}  // namespace

Phonebook& LoadPhonebook(mainwindow::fMain& main) {
    if (Phonebook* loaded = Phonebook::Current()) return *loaded;
    auto* window = new Phonebook(main, *installedSeams());
    window->Form_Load();
    return *window;
}

void OpenPhonebook(mainwindow::fMain& main) {
    // Contacts kept elsewhere than the phonebook have windows of their own.
    if (main.Settings().UseOutLook) return;
    if (main.Files().PhonebookUnreachable) {
        main.SetPanelText(1, "Cannot Connect To Phonebook");
        return;
    }
    LoadPhonebook(main).ShowPhoneBook();
}

void PopRecord(mainwindow::fMain& main, phonebook::RecordNo record, const AddressTexts& address) {
    if (record < 1) return;
    LoadPhonebook(main).PopRecord(record, address);
}

void LookupCaller(mainwindow::fMain& main, const std::string& name, const std::string& number,
                  const AddressTexts& address, LookupFields fields) {
    QApplication::restoreOverrideCursor();
    if (main.Settings().UseOutLook) return;
    const std::string digits = LIB::DigitsOnly(number);
    if (digits.empty()) return;
    const phonebook::CallerNameParts caller =
        phonebook::SplitCallerName(name, phonebook::NameSplit::AtSecondBlankOfThree);
    try {
        if (!main.Db().IsOpen()) throw phonebook::DbError(phonebook::DbErrorCode::NotOpen, "phonebook closed");
        const phonebook::RecordNo record = MatchedRecord(main.Db(), digits, fields);
        Phonebook& window = LoadPhonebook(main);
        if (record > 0) window.PopRecord(record, address);
        else window.Lookup(digits, name, caller, address);
    } catch (const phonebook::DbError&) {
        main.SetPanelText(1, "Cannot Connect To Phonebook ");
    }
}

PhonebookDesktop DesktopOfThePhonebook() {
    PhonebookDesktop desktop;
    desktop.InputBox = [](QWidget* owner, const std::string& prompt,
                          const std::string& title) -> std::optional<std::string> {
        const std::optional<QString> typed =
            mainwindow::AskText(owner, platform::FromAnsi(title), platform::FromAnsi(prompt), QString());
        if (!typed) return std::nullopt;
        return platform::ToAnsi(*typed);
    };
    desktop.OpenFileDialog = [](QWidget* owner, const std::string& title, const std::string& folder,
                                const std::string& filter) -> std::optional<std::string> {
        return platform::AskOpenFileName(owner, title, folder, filter);
    };
    desktop.StartReports = [](const std::string& argument, const std::string& callLogPath) {
        mainwindow::StartReports(argument, callLogPath);
    };
    return desktop;
}

PhonebookSeams& InstallPhonebook(mainwindow::fMainSeams& seams, PhonebookDesktop desktop) {
    // The main window's hooks first: a second installation is refused
    // before it takes the first one's set away.
    seams.OpenPhonebook = [](mainwindow::fMain& main) { OpenPhonebook(main); };
    seams.PopPhonebookRecord = [](mainwindow::fMain& main, std::int32_t record) { PopRecord(main, record); };
    seams.ShowPhonebookRecord = [](mainwindow::fMain& main, const std::string& name, const std::string& number) {
        LookupCaller(main, name, number);
    };
    seams.ShowLcdPhonebookRecord = [](mainwindow::fMain& main, const std::string& name, const std::string& number) {
        LookupCaller(main, name, number, {}, LookupFields::FirstThree);
    };
    seams.UnloadPhonebook = [](mainwindow::fMain&) {
        if (Phonebook* window = Phonebook::Current()) window->close();
    };
    auto window = std::make_unique<PhonebookSeams>();
    window->InputBox = std::move(desktop.InputBox);
    window->OpenFileDialog = std::move(desktop.OpenFileDialog);
    window->StartReports = std::move(desktop.StartReports);
    installedSeams() = std::move(window);
    return *installedSeams();
}

}  // namespace phonebookwindow
