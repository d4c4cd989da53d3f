/*
 * Ties the phonebook window to the main window: the File command, the screen pop of a known record
 * and the caller lookup all reach one Phonebook child of the main window, made and loaded on first
 * use. Each main window keeps its phonebook seams as a named child object. InstallPhonebook
 * creates one shared seam set and adds a listener that attaches it to each main window made
 * afterwards. A window without that child gets an empty set on first ask. Lookups find the
 * number's record before the window loads, then show that record or offer a new contact.
 */
#include "monitor/phonebook/window/ScreenPop.h"

#include "common/LIB.h"
#include "monitor/mainwindow/ReportsLauncher.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/phonebook/window/MainWindowHost.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbError.h"
#include "platform/AnsiText.h"
#include "platform/FileDialogs.h"

#include <QApplication>

#include <memory>

namespace phonebookwindow {
namespace {

// The phonebook window's seams of one wiring, kept by the main window made
// with it: two wirings in one process (the tests make many) keep apart.
class SeamsOfTheWiring final : public QObject {
public:
    static constexpr const char* kName = "PhonebookSeams";
    // Parenting to the window ties the kept seams' lifetime to it; the shared_ptr lets every
    // window of one wiring use the same set.
    SeamsOfTheWiring(QObject& window, std::shared_ptr<PhonebookSeams> seams)
        : QObject(&window), seams_(std::move(seams)) {
        setObjectName(kName);
    }
    const PhonebookSeams& Seams() const { return *seams_; }

private:
    std::shared_ptr<PhonebookSeams> seams_;
};

// The seams of the main window's wiring; none filled for a window wired
// without the phonebook.
const PhonebookSeams& SeamsOf(QWidget& window) {
    // Only a direct child with this object name counts, so seams kept by a nested widget are not
    // picked up.
    auto* kept = dynamic_cast<SeamsOfTheWiring*>(
        window.findChild<QObject*>(SeamsOfTheWiring::kName, Qt::FindDirectChildrenOnly));
    // The empty set is parented to the window, so later calls for the same window find and return
    // this same object.
    if (kept == nullptr) kept = new SeamsOfTheWiring(window, std::make_shared<PhonebookSeams>());
    return kept->Seams();
}

// The phonebook window over this window, while it exists: one for each
// main window.
Phonebook* WindowOver(QWidget& owner) {
    // Looked up by the object name "Phonebook" among direct children only; null once the window is
    // gone.
    return owner.findChild<Phonebook*>("Phonebook", Qt::FindDirectChildrenOnly);
}

// The number's record, 0 when none holds it.
phonebook::RecordNo MatchedRecord(phonebook::Database& db, const std::string& digits, LookupFields fields) {
    // MatchNumber reports success and leaves the match as the current record. With FirstThree, a
    // number held only in Phone4 yields 0.
    if (fields == LookupFields::AllFour) return DBmodule::MatchNumber(db, digits) ? db.CurrentRecord() : 0;
    db.FindInFields({"Phone1", "Phone2", "Phone3"}, digits);
    return db.NoMatch() ? 0 : db.CurrentRecord();
}

}  // namespace

Phonebook& LoadPhonebook(const PhonebookHost& host) {
    // An existing window is returned as it is, so Form_Load runs once per window.
    if (Phonebook* loaded = WindowOver(host.Owner())) return *loaded;
    auto* window = new Phonebook(host.Copy(), SeamsOf(host.Owner()));
    window->Form_Load();
    return *window;
}

void OpenPhonebook(mainwindow::fMain& main) {
    const std::unique_ptr<PhonebookHost> host = HostOn(main);
    // Contacts kept elsewhere than the phonebook have windows of their own.
    if (host->Settings().UseOutLook) return;
    // Outlook users return before this check, so they never see the panel message.
    if (host->PhonebookUnreachable()) {
        host->SetPanelText(1, "Cannot Connect To Phonebook");
        return;
    }
    LoadPhonebook(*host).ShowPhoneBook();
}

void PopRecord(mainwindow::fMain& main, phonebook::RecordNo record, const AddressTexts& address) {
    // Record numbers start at 1; 0 from a failed match shows nothing.
    if (record < 1) return;
    LoadPhonebook(*HostOn(main)).PopRecord(record, address);
}

void LookupCaller(mainwindow::fMain& main, const std::string& name, const std::string& number,
                  const AddressTexts& address, LookupFields fields) {
    const std::unique_ptr<PhonebookHost> host = HostOn(main);
    // The cursor is restored before any early return, so even an ignored lookup clears a busy
    // cursor.
    QApplication::restoreOverrideCursor();
    if (host->Settings().UseOutLook) return;
    const std::string digits = LIB::DigitsOnly(number);
    // A number with no digits, such as "Private", leads to no lookup.
    if (digits.empty()) return;
    const phonebook::CallerNameParts caller =
        phonebook::SplitCallerName(name, phonebook::NameSplit::AtSecondBlankOfThree);
    try {
        // A closed database takes the same path as a failing search: the catch below sets the
        // panel text.
        if (!host->Db().IsOpen()) throw phonebook::DbError(phonebook::DbErrorCode::NotOpen, "phonebook closed");
        // The record is read before LoadPhonebook, because loading walks the file and moves its
        // current record.
        const phonebook::RecordNo record = MatchedRecord(host->Db(), digits, fields);
        Phonebook& window = LoadPhonebook(*host);
        if (record > 0) window.PopRecord(record, address);
        else window.Lookup(digits, name, caller, address);
    } catch (const phonebook::DbError&) {
        host->SetPanelText(1, "Cannot Connect To Phonebook ");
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
    // The main window's hooks: a second installation into the same seams
    // is refused.
    seams.OpenPhonebook = [](mainwindow::fMain& main) { OpenPhonebook(main); };
    // The default address is empty, so a pop from the main window shows the record without address
    // texts.
    seams.PopPhonebookRecord = [](mainwindow::fMain& main, std::int32_t record) { PopRecord(main, record); };
    seams.ShowPhonebookRecord = [](mainwindow::fMain& main, const std::string& name, const std::string& number) {
        LookupCaller(main, name, number);
    };
    seams.ShowLcdPhonebookRecord = [](mainwindow::fMain& main, const std::string& name, const std::string& number) {
        // The LCD view leaves the fourth number out of the match.
        LookupCaller(main, name, number, {}, LookupFields::FirstThree);
    };
    seams.UnloadPhonebook = [](mainwindow::fMain& main) {
        if (Phonebook* window = WindowOver(main)) window->close();
    };
    auto window = std::make_shared<PhonebookSeams>();
    window->InputBox = std::move(desktop.InputBox);
    window->OpenFileDialog = std::move(desktop.OpenFileDialog);
    window->StartReports = std::move(desktop.StartReports);
    // The other installers fill the set before the window is made.
    seams.Listeners.push_back([window](mainwindow::fMain& main) { new SeamsOfTheWiring(main, window); });
    return *window;
}

}  // namespace phonebookwindow
