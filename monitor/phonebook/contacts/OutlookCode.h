#pragma once
// Callers named and popped from a contacts folder of vCard files instead
// of the phonebook, and new callers added there: the operations the rest of
// the monitor calls when the phonebook options choose contacts. The folder
// is the one the per-user setting OutLook/EntryID names (a path), else the
// user's default contacts folder. "Attaching" reads the folder (and its
// contact sub-folders) into the index; releasing forgets the folder list,
// keeping the parsed files, so the next attach reads only what changed.
#include "monitor/core/calls/GetNameMatch.h"
#include "monitor/phonebook/contacts/ContactsIndex.h"
#include "monitor/phonebook/contacts/VCardWriter.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace OutlookCode {

// The settings held in memory that the operations read.
struct Options {
    bool PopContact = false;
    bool NewContact = false;
    bool SearchSubFolders = false;
    bool AddCountryCode = false;
    bool PopOnlyOneLine = false;
    int PopLine = 0;
    int CountryCode = 0;   // the dialing location's; 0 when unknown
    std::string EntryID;   // the chosen contacts folder; "" for the default
};

// What the windows do for the operations.
struct Services {
    // Shows a contact in the contact card.
    std::function<void(const contacts::ContactRef&)> Display;
    // Shows a new contact for the user to complete; saved into folder only
    // when the user saves it.
    std::function<void(const contacts::ContactDraft&, const std::string& folder)> DisplayNew;
    // The folder dialog, starting at a folder; nullopt when cancelled.
    std::function<std::optional<std::string>(const std::string& start)> ChooseFolder;
    // How far the folder's reading has come, told every so often while a
    // lookup waits for it.
    std::function<void(const contacts::IndexProgress&)> Waiting;
};
void SetServices(Services services);

// $XDG_DATA_HOME/contacts (else ~/.local/share/contacts), where address
// books synchronised to files usually live.
std::string DefaultContactsFolder();
// The folder contacts are read from and written to.
std::string ContactsFolder(const Options& options);

// Reads the folder the options name (the default one made when missing)
// into the index on the index's own thread, which keeps it up to date from
// then on: the lookups find it read.
void PrepareContacts(const Options& options);
bool OutLookInit(const Options& options);
// The contact's name for a caller, "" when none; fills the line's match
// (flag only for line above 0, address, popped) and shows the contact when
// asked (display) or when an incoming call pops it.
std::string GetContact(const Options& options, const std::string& number, const std::string& kind, bool display,
                       int line, calls::CallerMatch& match);
// A new contact with the number (business phone) and name (Windows-1252)
// shown for the user to complete.
void AddNewContact(const Options& options, const std::string& number, const std::string& name, bool release);

// A folder as its user knows it (Windows-1252): the home folder as "~".
std::string ShownFolderPath(const std::string& path);

struct PickedFolder {
    std::string displayName;             // the folder as shown; "" when cancelled
    std::optional<std::string> chosen;   // the folder to store, when it is a contact folder
};
PickedFolder PickFolder(const Options& options);

// The folder and its contact sub-folders into the list (what the index
// searches), parents before children.
std::vector<std::string> BuildFolderCollection(const std::string& folder);

// The telephone fields to search, from "Outlook.dat" in the data folder:
// one name a line (a comma splits a line); the four default fields when
// the file is missing; none for a file without lines.
std::vector<std::string> LoadSearchFields(const std::string& dataFolder);
// The file's items joined without separators (the default names joined
// when it is missing), as the options dialog ticks its boxes from it.
std::string SearchFieldsText(const std::string& dataFolder);
// Replaces the file: one property name a line, each ended by CR LF.
bool WriteSearchFields(const std::string& dataFolder, const std::vector<std::string>& properties);
// The fields searched now; set at start and when the options are saved.
void SetSearchFields(std::vector<std::string> fields);
const std::vector<std::string>& SearchFields();

void ReleaseOutlook();
// Forgets a folder failure already reported, so the next failure is shown
// again (after the options were saved).
void ResetFolderWarning();

// The index of the run (tests and the contact card read it).
contacts::ContactsIndex& Index();
bool Attached();

}  // namespace OutlookCode
