#pragma once
// The phonebook window ("PhoneBook"): every contact listed by name on the
// left, one contact's fields on the right for viewing and editing, and the
// commands on the contact: add, save, cancel, delete, print, dial and page
// its numbers, its e-mail and web links, its call history and the renaming
// of it in the call log. One instance over its main window, modeless,
// released when closed; the screen pop and the caller lookups (ScreenPop.h)
// show it.
//
// Its member functions live in several files by concern: Phonebook.cpp
// (load, activation, unload), Phonebook_Layout.cpp (the controls),
// Phonebook_List.cpp (the name list), Phonebook_Record.cpp (the record
// shown, the states, the input rules), Phonebook_Save.cpp (save, delete,
// cancel, add), Phonebook_Commands.cpp (icons, links, history, menus),
// Phonebook_Lookup.cpp (pop and lookup) and Phonebook_Print.cpp.
#include "monitor/mainwindow/Seam.h"
#include "monitor/phonebook/CallerNameSplit.h"
#include "monitor/phonebook/Database.h"
#include "monitor/phonebook/PhoneIcons.h"
#include "monitor/phonebook/window/PhonebookHost.h"
#include "platform/Clock.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace mainwindow {
class fMain;
}

namespace phonebookwindow {

class Phonebook;

// Today in the desktop's long date format ("Monday, March 16, 2026").
std::string LongDateText(const platform::LocalDateTime& t);

// Street, city, state and postal code that come with a caller (the caller
// pop-up's); they fill the address boxes a record leaves empty.
struct AddressTexts {
    std::string street, city, state, zip;
};

// The File menu: import, export and re-index of the contacts.
enum class FileCommand { ImportCsv, ImportTab, Export, ReIndex };
// The File menu's commands as the window runs them (Phonebook_Import.cpp).
void RunFileCommand(Phonebook& window, FileCommand command);

// What the window calls of parts built elsewhere, each hook filled by the
// one part that owns it (a second filling is refused); an empty hook does
// nothing. The program joins them where it joins the main window's.
struct PhonebookSeams {
    template <class Signature>
    using Seam = mainwindow::Seam<Signature>;

    // The desktop's side, filled by InstallPhonebook: a one-line question
    // (nullopt when cancelled); the file chosen in an open-file dialog (full
    // path; nullopt when cancelled); the report program's start with one
    // argument.
    Seam<std::optional<std::string>(QWidget* owner, const std::string& prompt, const std::string& title)> InputBox{
        "Phonebook.InputBox"};
    Seam<std::optional<std::string>(QWidget* owner, const std::string& title, const std::string& folder,
                                    const std::string& filter)>
        OpenFileDialog{"Phonebook.OpenFileDialog"};
    Seam<void(const std::string& argument, const std::string& callLogPath)> StartReports{"Phonebook.StartReports"};
    // The modem dialer (the dialing rules apply); whether a page holds the
    // modem; a dial started from the window ended (the window is active
    // again): InstallDialing.
    Seam<void(QWidget* owner, const std::string& number, const std::string& name)> DialThis{"Phonebook.DialThis"};
    Seam<bool()> PagingInProgress{"Phonebook.PagingInProgress"};
    Seam<void()> DialFinished{"Phonebook.DialFinished"};
    // A text page to a pager number, sent by the alerts' pager:
    // InstallDispatchPage.
    Seam<void(mainwindow::fMain&, const std::string& number, const std::string& text)> SendPage{
        "Phonebook.SendPage"};
    // Renames the caller of a number in the call log: InstallNameUpdate.
    Seam<void(const std::string& number, const std::string& name)> NameUpdate{"Phonebook.NameUpdate"};
    // The search window and the File menu's commands: InstallPhonebookForms.
    Seam<void(Phonebook&)> ShowSearch{"Phonebook.ShowSearch"};
    Seam<void(Phonebook&, FileCommand)> RunFileCommand{"Phonebook.RunFileCommand"};
};

class Phonebook final : public QMainWindow {
    Q_OBJECT
public:
    Phonebook(std::unique_ptr<PhonebookHost> host, PhonebookSeams seams);
    ~Phonebook() override;

    // The window last made, while it exists.
    static Phonebook* Current();
    // The window it sits over, and the parts it was given.
    const PhonebookHost& Host() const { return *host_; }
    const PhonebookSeams& Seams() const { return seams_; }
    phonebook::Database& Db() const;

    // ---- load, activation, unload (Phonebook.cpp)
    // False when the window opens empty (contacts from elsewhere, or the
    // shared phonebook under maintenance).
    bool Form_Load();
    void Form_Activate();
    void Form_Unload();

    // ---- the name list (Phonebook_List.cpp)
    void FillList();
    void List1_Click();
    // Selects the record's entry, scrolled to the top (which shows it);
    // false when the list has no entry of it.
    bool SelectRecord(phonebook::RecordNo record);
    // The same for the first entry whose text is this (letter case ignored).
    bool SelectEntryText(const std::string& text);
    // "Last, First" of the current record, trimmed.
    std::string EntryText();

    // ---- the record shown (Phonebook_Record.cpp)
    void ShowRecord(const AddressTexts& address = {});
    void ClearFields();
    void ToggleButtons();
    void NormalState();
    // A dragged caller-list row dropped on a phone box (0 to 3): the box
    // takes the row's number. False when the drag came from elsewhere.
    bool DropCallerRow(int phone, QObject* source);

    // ---- save, delete, cancel, add (Phonebook_Save.cpp)
    void cUpdate_Click();
    void cDelete_Click();
    void cNew_Click();

    // ---- the other commands (Phonebook_Commands.cpp)
    void iPhone_RightClick(int index);
    void mPopup_Click(phonebook::PhoneKind kind);
    void iPhone_Click(int index);
    void DispatchPage(const std::string& number);
    void Image1_Click();
    void Image2_Click();
    void Command1_Click();
    void mReverse_Click();
    void mSearch_Click();
    void mHelp_Click();
    void cmdHistory_Click();
    void cmdUpdateLogs_Click();

    // ---- lookups (Phonebook_Lookup.cpp)
    void PopRecord(phonebook::RecordNo record, const AddressTexts& address);
    void Lookup(const std::string& telNum, const std::string& nameStr, const phonebook::CallerNameParts& caller,
                const AddressTexts& address);
    void ShowPhoneBook();
    void ShowPhoneBookEntry() {}

    // ---- printing (Phonebook_Print.cpp)
    void PrintRec();

    // ---- import, export, re-index (Phonebook_Import.cpp)
    void Import(char delimiter);
    // The chosen file stays with the window for the import.
    bool ShowImportDialog(char delimiter);
    void ExportCSV();
    void ReIndex();
    // An import or re-index is running: the File menu waits.
    bool FileCommandRunning() const { return fileCommandRunning_; }

    // ---- window state
    phonebook::RecordNo ShownRecordNo = 0;
    bool AddingNew = false;
    // The first or last name was edited: Save refills the list.
    bool NameChanged = false;
    // Notes from the notes window for the next record made from a call.
    std::string Tag;
    // The import's Cancel was clicked; tested between two records.
    bool CancelImport = false;
    // The kind each phone's icon shows; the first is always a telephone.
    std::array<phonebook::PhoneKind, 4> PhoneKinds{};

    // ---- controls
    QListWidget* List1 = nullptr;
    QTabWidget* TabStrip2 = nullptr;
    QLineEdit *tFirst = nullptr, *tLast = nullptr, *tCompany = nullptr, *tCity = nullptr, *tState = nullptr,
              *tPostalCode = nullptr, *tCountry = nullptr, *tMail = nullptr, *tURL = nullptr, *tWave = nullptr;
    QPlainTextEdit *tAddress = nullptr, *tNotes = nullptr;
    std::array<QLineEdit*, 4> tPhone{};
    std::array<QLabel*, 4> iPhone{};
    QLabel *Image1 = nullptr, *Image2 = nullptr;
    QPushButton* Command1 = nullptr;
    QCheckBox *cPrimary = nullptr, *chkNoNotify = nullptr, *cBlock = nullptr;
    QLabel *lLastCall = nullptr, *lTimes = nullptr, *lPrevCall = nullptr;
    QPushButton *cmdUpdateLogs = nullptr, *cmdHistory = nullptr;
    QPushButton *cNew = nullptr, *cUpdate = nullptr, *cDelete = nullptr, *cPrint = nullptr, *cExit = nullptr;
    QMenu* mPopup = nullptr;
    std::map<std::string, QAction*> Menu;  // by caption
    // Shown while an import runs: its Cancel and the count of lines read.
    QPushButton* cmdCancelImport = nullptr;
    QLabel* lClock = nullptr;

    // The window's height, as the form keeps it (pixels); more only when
    // its fonts need it.
    static constexpr int kFormHeight = 498;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Phonebook_Layout.cpp
    void BuildControls();
    QWidget* BuildDetails();
    QWidget* BuildNotes();
    QWidget* BuildButtons();
    void BuildMenus();
    void ConnectEdits();
    // ---- input rules (Phonebook_Record.cpp)
    bool KeyRule(QObject* watched, QKeyEvent* key);
    bool IconMouse(QObject* watched, QMouseEvent* mouse);
    bool PhoneDrop(QObject* watched, QEvent* event);
    // A box of several lines keeps no more than its field holds, line ends
    // counted as stored (CR LF).
    void LimitText(QPlainTextEdit* box, int bytes);
    void SetPhoneKind(int index, phonebook::PhoneKind kind);
    void SetEditState(bool editing);
    // ---- Phonebook_Save.cpp
    bool SaveValid();
    bool DuplicateCancelled();
    void WriteFields();
    void CancelEdit();
    void DeleteShown();
    // ---- Phonebook_Import.cpp
    void ReopenDb();
    void LeaveEditState();
    // An import or re-index runs and lets events through: a close of this
    // window or of the main window meanwhile waits for its end, when it is
    // carried out.
    void BeginFileCommand();
    void EndFileCommand();
    // ---- Phonebook.cpp
    void PlaceWindow();
    void CompactOnClose();
    bool MaintenanceLocked() const;
    void LockedBox(const char* secondLine);

    std::unique_ptr<PhonebookHost> host_;
    PhonebookSeams seams_;
    bool filling_ = false;
    // The boxes are being filled from the record, not edited.
    bool showing_ = false;
    bool editState_ = false;
    // The phone box the icon menu was opened for.
    int popupPhone_ = 1;
    // The activation that follows our own box is not a new activation.
    bool quietActivation_ = false;
    bool unloaded_ = false;
    bool fileCommandRunning_ = false;
    // The window or the main window was closed while a file command ran.
    bool closeWhenDone_ = false;
    bool closeMainWhenDone_ = false;
    std::string importFile_;
};

}  // namespace phonebookwindow
