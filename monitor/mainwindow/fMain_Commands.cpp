// The commands of the menus, the caller list's context menu, the toolbar
// and the LCD view's icons that act on the call log, a call or the
// phonebook; most hand on to the part that does the work.
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "common/Utf8Text.h"
#include "common/modDoEvents.h"
#include "monitor/core/calls/CallLogCsv.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/CallerNameSplit.h"
#include "monitor/phonebook/DBmodule.h"
#include "platform/Desktop.h"
#include "platform/EventPump.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <optional>

namespace mainwindow {

namespace keys = settings::keys;

namespace {

// Each byte is cast to unsigned char before std::tolower, which keeps the argument in the range
// the function accepts for bytes above 127; only ASCII letters change.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The comparison is case-blind but covers the whole text: "PRIVATE" and "Unknown" count as
// withheld, while "Private Caller" does not.
bool IsWithheld(const std::string& number) {
    const std::string lower = Lower(number);
    return lower == "private" || lower == "unknown";
}

// The number as the LCD view shows it, without its mask's punctuation.
std::string WithoutMask(const std::string& shown) { return LIB::RemoveChars(shown, "-", " ", "(", ")"); }

// A host name, with a port perhaps: nothing that could make the address
// point at another path, user or scheme.
bool IsHostName(const std::string& host) {
    // An empty host, or one that begins with '.' or '-', is refused. After that, only letters,
    // digits, '.', '-' and ':' may appear, so "lookup.local:8080" passes and "a/b" or "user@host"
    // fails.
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':';
    });
}

std::optional<std::string> ReverseLookupUrl(const std::string& host, const std::string& digits) {
    if (!IsHostName(host) || digits.empty()) return std::nullopt;
    return "http://" + host + "/number/" + digits + "/";
}

// Only Retry returns true; Abort and Ignore both give up. On true the caller runs the whole lookup
// again, so each failed retry shows this box once more.
bool RetryAfterLookupError(const std::string& description) {
    const std::string text = "Error 5: " + description + "\r\n"
                             "in Form fMain procedure mWhitepages_Click.\r\n"
                             "The error occured at line: 3\r\n"
                             "\r\n"
                             "Press Ctrl-C to copy error text to the clipboard.";
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error") ==
           platform::Answer::Retry;
}

}  // namespace

// The export reads the call log at CallLogPath and writes a CSV file named kCallLogCsvName in the
// data folder. Each of the three results (no log, written, failed) ends differently below.
void fMain::LogExport() {
    const std::string csv = platform::folders::ResolveCaseBlind(DataFolders::DataPath(), calls::kCallLogCsvName);
    std::string error;
    const calls::CsvExport result =
        calls::ExportCallLogCsv(files_.CallLogPath, csv, error, [] { modDoEvents::DoEventsIfInput(); });
    // With no call log there is nothing to export, and the user sees no message.
    if (result == calls::CsvExport::NoLog) return;
    if (result == calls::CsvExport::Written) {
        // The whole path: the data folder is nowhere a user would look by name.
        platform::ShowBox("The caller logs have been saved as\r\n" + utf8text::Utf8ToAnsi(csv) + "\r\n",
                          platform::Buttons::OK, platform::Icon::Information, "Finished Exporting");
        return;
    }
    // A failed export keeps the previous file and says so, never "Finished".
    platform::ShowBox(std::string("The caller logs could not be saved as\r\n") + calls::kCallLogCsvName +
                          "\r\n\r\n" + error,
                      platform::Buttons::OK, platform::Icon::Critical, "Export Failed");
}

// If the folder cannot be opened, OpenFolderOrSay shows the given message under the application's
// title.
void fMain::mOpenDataFolder_Click() {
    const std::string folder = DataFolders::DataPath();
    platform::OpenFolderOrSay(folder,
                              "The Data and Logs folder could not be opened:\r\n" + utf8text::Utf8ToAnsi(folder),
                              DataFolders::kApplicationTitle);
}

// UseOutLook chooses between the contacts view and the program's own phonebook.
void fMain::mRecords_Click() {
    if (settings_->UseOutLook) Call(seams_.ShowContacts);
    else Call(seams_.OpenPhonebook);
}

void fMain::mSpeedDial_Click() { Call(seams_.OpenSpeedDialer); }

// Nothing changes unless the options dialog exists and returns true. With UseOutLook set, the
// local phonebook is unloaded, its path cleared and its database closed before the search fields
// reload. Pending messages are pumped before the release call. Otherwise the local phonebook is
// reopened at its path in the data folder.
void fMain::mPhonebookOptions_Click() {
    if (!seams_.ShowPhonebookOptions || !seams_.ShowPhonebookOptions(*this)) return;
    if (settings_->UseOutLook) {
        Call(seams_.UnloadPhonebook);
        files_.PhonebookPath.clear();
        MyDb.Close();
        Call(seams_.LoadSearchFields);
        platform::PumpPendingMessages();
        if (seams_.ReleaseOutlook) seams_.ReleaseOutlook();
        return;
    }
    files_.PhonebookPath = DBmodule::LocalPhonebookPath(DataFolders::DataPath());
    OpenPhonebook(files_.PhonebookPath);
}

// Dialing needs both a nonzero dial port and the modem flag.
bool fMain::CanDial() const { return settings_->DialPort != 0 && settings_->ModemInstalled; }

// No dial starts while paging reports that it is in progress. The number and name come from
// mDialNumber and mDialName, which are set elsewhere.
void fMain::mDial_Click() {
    if (!CanDial()) return;
    if (seams_.PagingInProgress && seams_.PagingInProgress(*this)) return;
    if (seams_.DialThis) seams_.DialThis(*this, mDialNumber, mDialName);
}

void fMain::mWhitepages_Click() {
    // The row index from the context menu is checked against the list, because the list may hold
    // fewer rows by the time the command runs.
    if (mListPopRow < 0 || mListPopRow >= Calls->Count()) return;
    const std::string number = Calls->Row(mListPopRow).number;
    if (IsWithheld(number)) return;
    // A number such as "(555) 123-4567" gives the digits "5551234567"; a number with no digits
    // gives no lookup.
    const std::string digits = LIB::DigitsOnly(number);
    if (digits.empty()) return;
    OpenReverseLookup(settings_->Read(keys::ReverseLookupHost), digits);
}

// When the address cannot be built or opened, an error box is shown, and Retry calls this method
// again. Failures the desktop reports later go through notOpened, which holds a QPointer so that
// nothing runs if the window is gone by then.
void fMain::OpenReverseLookup(const std::string& host, const std::string& digits) {
    const auto url = ReverseLookupUrl(host, digits);
    // The desktop's opener tells later when no browser took the address.
    const QPointer<fMain> window(this);
    const auto notOpened = [window, host, digits, url] {
        if (window && RetryAfterLookupError("The web browser could not open " + *url))
            window->OpenReverseLookup(host, digits);
    };
    if (url && platform::OpenUrl(*url, notOpened)) return;
    const std::string description =
        url ? "The web browser could not open " + *url : "The reverse lookup host is not a host name: " + host;
    if (RetryAfterLookupError(description)) OpenReverseLookup(host, digits);
}

// The name is split at its first blank into CallerFirstName and CallerLastName. With UseOutLook
// set, the digits serve as both the number looked up and the number offered for a new contact.
void fMain::mMemo_Click() {
    if (mListPopRow < 0 || mListPopRow >= Calls->Count()) return;
    const CallerRow& call = Calls->Row(mListPopRow);
    const std::string name = call.name;
    const std::string digits = LIB::DigitsOnly(call.number);
    const auto parts = phonebook::SplitCallerName(name, phonebook::NameSplit::AtFirstBlank);
    CallerFirstName = parts.first;
    CallerLastName = parts.last;
    if (settings_->UseOutLook) ShowContactOrOffer(digits, name, digits);
    else if (seams_.ShowMemo) seams_.ShowMemo(*this, digits);
}

// If the contact is shown, nothing more happens. Otherwise a Yes/No box titled with the name and
// digits is shown, and a new contact is added only on Yes, with shownNumber as its number.
void fMain::ShowContactOrOffer(const std::string& digits, const std::string& name, const std::string& shownNumber) {
    if (seams_.ShowContact && seams_.ShowContact(*this, digits)) return;
    const auto answer = platform::ShowBox("Contact doesn't exist.\r\n\r\nCreate a new one?", platform::Buttons::YesNo,
                                          platform::Icon::Question, name + " " + digits);
    if (answer == platform::Answer::Yes && seams_.AddNewContact) seams_.AddNewContact(*this, shownNumber, name);
}

// This uses the same dial gate as mDial_Click. The LCD's "No Calls" placeholder, withheld numbers
// and numbers with no digits are skipped.
void fMain::iHandset_Click() {
    if (!CanDial()) return;
    const std::string number = pLCD->NumberText();
    if (IsWithheld(number) || LIB::DigitsOnly(number).empty() || pLCD->NameText() == "No Calls") return;
    if (seams_.DialThis) seams_.DialThis(*this, number, pLCD->NameText());
}

namespace {

struct LcdCall {
    std::string name;
    std::string shown;   // the number as the view shows it
    std::string number;  // without the mask's punctuation
    phonebook::CallerNameParts parts;
};

// The call the LCD view shows, its name split by the rule; nothing while
// it shows no call or a withheld number.
std::optional<LcdCall> ShownCall(const LcdView& lcd, phonebook::NameSplit rule) {
    const std::string shown = lcd.NumberText();
    if (lcd.NameText() == "No Calls" || IsWithheld(shown)) return std::nullopt;
    // The mask's punctuation is removed, so "(555) 123-4567" becomes "5551234567".
    return LcdCall{lcd.NameText(), shown, WithoutMask(shown), phonebook::SplitCallerName(lcd.NameText(), rule)};
}

}  // namespace

// The memo icon splits the name at the first blank and uses the unmasked number everywhere.
void fMain::iMemo_Click() {
    const auto call = ShownCall(*pLCD, phonebook::NameSplit::AtFirstBlank);
    if (!call) return;
    CallerFirstName = call->parts.first;
    CallerLastName = call->parts.last;
    if (settings_->UseOutLook) ShowContactOrOffer(call->number, call->name, call->number);
    else if (seams_.ShowMemo) seams_.ShowMemo(*this, call->number);
}

// Unlike the memo icon, the name is split at the second blank of three, and a new contact gets the
// number as the view shows it, mask included.
void fMain::iPhonebook_Click() {
    const auto call = ShownCall(*pLCD, phonebook::NameSplit::AtSecondBlankOfThree);
    if (!call) return;
    CallerFirstName = call->parts.first;
    CallerLastName = call->parts.last;
    if (settings_->UseOutLook) ShowContactOrOffer(call->number, call->name, call->shown);
    else if (seams_.ShowLcdPhonebookRecord) seams_.ShowLcdPhonebookRecord(*this, call->name, call->number);
}

// When the phonebook cannot be reached, the status panel says so and the phonebook is not opened.
void fMain::ToolbarPhonebook() {
    platform::PumpPendingMessages();
    if (settings_->UseOutLook) Call(seams_.ShowContacts);
    else if (files_.PhonebookUnreachable) SetPanelText(1, "Cannot Connect To Phonebook");
    else Call(seams_.OpenPhonebook);
}

}  // namespace mainwindow
