/*
 * Keeps one process-wide State (the contacts index, the window services, the property names to
 * search and a once-only warning flag) and drives the index from the monitor's calls. OutLookInit
 * attaches the chosen or default folder and shows one warning box when that fails. GetContact
 * attaches on demand, turns the number into search digits and the property names into PhoneField
 * values, and asks the index. It then fills the caller match and shows or pops the card through
 * the services. Misses and lookups that do not pop end in ReleaseOutlook, so the next lookup
 * attaches again.
 */
#include "monitor/phonebook/contacts/OutlookCode.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "common/Utf8Text.h"
#include "platform/Folders.h"
#include "platform/IniText.h"
#include "platform/MessageBoxes.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace OutlookCode {
namespace {

struct State {
    Services services;
    contacts::ContactsIndex index;
    std::vector<std::string> searchFields = {"HomeTelephoneNumber", "BusinessTelephoneNumber",
                                             "Business2TelephoneNumber", "MobileTelephoneNumber"};
    bool folderWarned = false;
};

// A function-local static: it is built on first use and destroyed at exit, when the index's
// destructor stops and joins its thread.
State& state() {
    static State s;
    return s;
}

// These are the same four names State starts with; LoadSearchFields returns them when the file
// gives no text.
const std::vector<std::string>& DefaultFields() {
    static const std::vector<std::string> fields{"HomeTelephoneNumber", "BusinessTelephoneNumber",
                                                 "Business2TelephoneNumber", "MobileTelephoneNumber"};
    return fields;
}

constexpr const char* kTitle = DataFolders::kApplicationTitle;

// The chosen folder is gone: told once, until the options are saved again,
// so a day of calls does not stack a box for each.
void FolderGoneBox() {
    // Both boxes share this flag, so after either one shows, neither shows again until OutLookInit
    // succeeds or ResetFolderWarning clears it.
    if (state().folderWarned) return;
    state().folderWarned = true;
    platform::ShowBox("The Contact folder you chose to identify your phone calls\r\n"
                      "has moved or been deleted.\r\n"
                      "\r\n"
                      "Please re-select the Contact folder by clicking the\r\n"
                      "Contacts Folder button in PhoneBook ScreenPop Options.",
                      platform::Buttons::OK, platform::Icon::Critical, kTitle);
}

void NoFolderBox(const std::string& folder) {
    if (state().folderWarned) return;
    state().folderWarned = true;
    platform::ShowBox("The contacts folder could not be opened or made:\r\n" + utf8text::Utf8ToAnsi(folder) +
                          "\r\n\r\nChoose a contacts folder in PhoneBook ScreenPop Options.\r\n" + LIB::TimeStamp() +
                          "\r\n\r\n",
                      platform::Buttons::OK, platform::Icon::Critical, kTitle);
}

// Names missing from the PhoneFields table are dropped without notice; an empty result means no
// field is searched.
std::vector<contacts::PhoneField> FieldsToSearch() {
    std::vector<contacts::PhoneField> fields;
    for (const std::string& name : state().searchFields)
        if (const auto field = contacts::PhoneFieldByProperty(name)) fields.push_back(*field);
    return fields;
}

// North America's country code, which the index matches with or without.
constexpr int kNorthAmerica = 1;

std::string SearchDigits(const Options& options, const std::string& number) {
    // The dialing location's country code in front, as the contacts keep
    // international numbers ("+44 20 7946 0018"). A North American number
    // meets its card with or without the code whatever the option says.
    if (options.AddCountryCode && options.CountryCode > 0 && options.CountryCode != kNorthAmerica)
        return LIB::DigitsOnly("+" + std::to_string(options.CountryCode) + " " + number);
    return LIB::DigitsOnly(number);
}

// A card's text as the rest of the system shows and logs it: the letters
// Windows-1252 lacks as their closest ones, as the phonebook import writes
// them ("Łukasz" "Lukasz"), not as question marks.
std::string CardText(const std::string& utf8) {
    // The flag for lost letters is not read; only the converted text is used.
    bool lost = false;
    return utf8text::Utf8ToAnsiClosest(utf8, lost);
}

std::string WithCountryCode(const Options& options, const std::string& number) {
    // Unlike SearchDigits, this also prefixes code 1, so a new contact is written as "+1 ...".
    if (!options.AddCountryCode || options.CountryCode <= 0) return number;
    return "+" + std::to_string(options.CountryCode) + " " + number;
}

std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    // flush trims the pending item, strips one pair of surrounding quotes and drops empty items:
    // "a, \"b\"\r\n\r\nc" gives a, b and c.
    const auto flush = [&] {
        const std::string trimmed = platform::TrimBlanks(item);
        // A quoted item is the text between its quotes.
        if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
            items.push_back(trimmed.substr(1, trimmed.size() - 2));
        else if (!trimmed.empty())
            items.push_back(trimmed);
        item.clear();
    };
    for (const char c : text) {
        // CR, LF and comma all end an item, so the CR LF that WriteSearchFields writes makes an
        // empty item, which flush drops.
        if (c == '\r' || c == '\n' || c == ',') flush();
        else item += c;
    }
    flush();
    return items;
}

std::string FieldsFile(const std::string& dataFolder) {
    return platform::folders::ResolveCaseBlind(dataFolder, "Outlook.dat");
}

}  // namespace

// The index calls Waiting every so often while a lookup waits for its thread.
void SetServices(Services services) {
    state().services = std::move(services);
    state().index.SetWaitNotice(state().services.Waiting);
}

std::string DefaultContactsFolder() { return platform::folders::UserAppDataRoot() + "/contacts"; }

std::string ContactsFolder(const Options& options) {
    return options.EntryID.empty() ? DefaultContactsFolder() : options.EntryID;
}

namespace {

// The folder to read; the default one is made on first use, as a mail
// program makes its address book.
std::string FolderToRead(const Options& options) {
    const std::string root = ContactsFolder(options);
    // Only the default folder is made. A chosen folder that is missing stays missing, so Attach
    // fails and the user is told it moved.
    if (options.EntryID.empty() && !platform::folders::FolderExists(root)) {
        std::error_code error;
        std::filesystem::create_directories(root, error);
        if (!error)
            std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                         error);
    }
    return root;
}

}  // namespace

void PrepareContacts(const Options& options) {
    // Only queues the folder for the index's thread (starting it if needed) and returns before the
    // folder is read.
    state().index.Prepare(FolderToRead(options), options.SearchSubFolders);
}

bool OutLookInit(const Options& options) {
    const std::string root = FolderToRead(options);
    if (!state().index.Attach(root, options.SearchSubFolders)) {
        // When the default folder fails, it could not be made; when a chosen folder fails, it
        // moved or was deleted.
        if (options.EntryID.empty()) NoFolderBox(root);
        else FolderGoneBox();
        ReleaseOutlook();
        return false;
    }
    // Success rearms the warning, so a folder that disappears later is reported again.
    state().folderWarned = false;
    return true;
}

std::string GetContact(const Options& options, const std::string& number, const std::string& kind, bool display,
                       int line, calls::CallerMatch& match) {
    // No events are handled here: a call's own hang-up, come in while
    // the monitor was busy, would end and log the call before its name.
    if (!state().index.Attached()) OutLookInit(options);
    // Attaching is retried on every call. If it still fails, the lookup returns "" and leaves
    // match untouched.
    if (!state().index.Attached()) return "";
    const auto found = state().index.Find(SearchDigits(options, number), FieldsToSearch());
    if (!found) {
        // The matched flag changes only for a line above 0; the address is cleared either way.
        if (line > 0) match.matched = false;
        match.address.clear();
        ReleaseOutlook();
        return "";
    }
    const std::string name = CardText(contacts::CallerName(found->contact));
    if (line > 0) match.matched = true;
    const contacts::ContactRef ref = found->ref;
    const std::string address = contacts::CallerAddress(found->contact.mailing);
    // With display, the card is shown and the function returns before the address is stored,
    // without releasing the index.
    if (display) {
        if (state().services.Display) state().services.Display(ref);
        return name;
    }
    if (!address.empty()) match.address = CardText(address);
    const bool popHere = !options.PopOnlyOneLine || line == options.PopLine;
    if (kind == "In" && options.PopContact && popHere) {
        match.popped = true;
        if (state().services.Display) state().services.Display(ref);
        return name;
    }
    ReleaseOutlook();
    return name;
}

void AddNewContact(const Options& options, const std::string& number, const std::string& name, bool release) {
    // The attach result is not checked here; the folder test below decides whether the draft is
    // shown.
    if (!state().index.Attached()) OutLookInit(options);
    contacts::ContactDraft draft;
    draft.fullName = utf8text::AnsiToUtf8(name);
    // Shown as the caller list and the contacts already on file show numbers.
    const std::string shown = LIB::MaskTel(number, "In");
    draft.numbers.push_back({contacts::PhoneField::Business, utf8text::AnsiToUtf8(WithCountryCode(options, shown))});
    const std::string folder = ContactsFolder(options);
    if (!platform::folders::FolderExists(folder)) {
        FolderGoneBox();
    } else if (state().services.DisplayNew) {
        state().services.DisplayNew(draft, folder);
    }
    if (release) ReleaseOutlook();
}

std::string ShownFolderPath(const std::string& path) {
    // For example, HOME "/home/u/" trims to "/home/u", so "/home/u/cards" shows as "~/cards" while
    // "/home/uv" stays as it is, because the next character must be '/' or the end. A HOME that is
    // unset or "/" turns this off.
    const char* set = std::getenv("HOME");
    std::string home = set ? set : "";
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    const bool inHome = home.size() > 1 && path.rfind(home, 0) == 0 &&
                        (path.size() == home.size() || path[home.size()] == '/');
    return utf8text::Utf8ToAnsi(inHome ? "~" + path.substr(home.size()) : path);
}

PickedFolder PickFolder(const Options& options) {
    PickedFolder picked;
    if (!state().services.ChooseFolder) return picked;
    const auto chosen = state().services.ChooseFolder(ContactsFolder(options));
    // A cancelled or empty choice returns with both fields empty. A non-contact folder fills
    // displayName but not chosen, so callers can tell the two apart.
    if (!chosen || chosen->empty()) {
        ReleaseOutlook();
        return picked;
    }
    std::string path = *chosen;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    picked.displayName = ShownFolderPath(path);
    if (!platform::folders::FolderExists(path) || !contacts::IsContactFolder(path)) {
        platform::ShowBox("The folder you chose is not a Contact folder.\r\n"
                          "\r\n"
                          "Please select a Contact folder.\r\n",
                          platform::Buttons::OK, platform::Icon::Critical, kTitle);
    } else {
        picked.chosen = path;
    }
    ReleaseOutlook();
    return picked;
}

std::vector<std::string> BuildFolderCollection(const std::string& folder) {
    std::vector<std::string> list;
    contacts::ContactsIndex::BuildFolderCollection(folder, list);
    return list;
}

std::vector<std::string> LoadSearchFields(const std::string& dataFolder) {
    const auto text = platform::ReadWholeFile(FieldsFile(dataFolder));
    // A file that exists but holds no items gives an empty list, not the defaults.
    if (!text) return DefaultFields();
    return SplitItems(*text);
}

std::string SearchFieldsText(const std::string& dataFolder) {
    std::string joined;
    // Items run together with no separator between them.
    for (const std::string& item : LoadSearchFields(dataFolder)) joined += item;
    return joined;
}

bool WriteSearchFields(const std::string& dataFolder, const std::vector<std::string>& properties) {
    std::string text;
    for (const std::string& p : properties) text += p + "\r\n";
    return platform::ReplaceFileAtomically(FieldsFile(dataFolder), text);
}

void SetSearchFields(std::vector<std::string> fields) { state().searchFields = std::move(fields); }
const std::vector<std::string>& SearchFields() { return state().searchFields; }

void ReleaseOutlook() { state().index.Release(); }

void ResetFolderWarning() { state().folderWarned = false; }

contacts::ContactsIndex& Index() { return state().index; }
bool Attached() { return state().index.Attached(); }

}  // namespace OutlookCode
