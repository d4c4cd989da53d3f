#pragma once
// What the phonebook's windows (the phonebook window, its notes and
// options, the speed dialer and the modem dialer) use of the window they
// sit over: its settings to read, the phonebook file, the status bar's
// text, the LAN notices, the pager and the modem's state. The main window
// is the one host of the program (MainWindowHost.h); nothing here knows it.
#include <array>
#include <memory>
#include <string>

class QWidget;

namespace phonebook {
class Database;
}
namespace settings {
class AppSettings;
}

namespace phonebookwindow {

struct PhonebookSeams;

// What the phonebook options' Save keeps of the name lookups.
struct LookupChoices {
    bool UseOutLook = false;
    bool PopContact = false;
    bool NewContact = false;
    bool StoreContactsFromDL = false;
    bool SearchSubFolders = false;
    bool AddCountryCode = false;
    bool PopOnlyOneLine = false;
    int PopLine = 0;
};

// What the speed dialer's Apply keeps of the modem's setup.
struct ModemSetup {
    int DialPort = 0;
    bool ModemInstalled = false;
    int DialLine = 0;
    std::string DialPrefix;
    bool WaitForDTFM = false;
    std::array<std::string, 4> AreaCodes;
};

class PhonebookHost {
public:
    virtual ~PhonebookHost() = default;
    // Another of the same window, for a window made from this one's.
    virtual std::unique_ptr<PhonebookHost> Copy() const = 0;

    // The window the phonebook's windows sit over and close with.
    virtual QWidget& Owner() const = 0;
    // The settings of the run, read; each change below keeps its part of
    // them for the run (the callers write the files).
    virtual const settings::AppSettings& Settings() const = 0;
    virtual void KeepLookupChoices(const LookupChoices& choices) const = 0;
    virtual void KeepModemSetup(const ModemSetup& setup) const = 0;
    // The speed dialer's "local dialing" box, kept at once.
    virtual void SetUseAreaCode(bool on) const = 0;
    // The contacts folder chosen in the options, kept at once as the
    // user's.
    virtual void KeepContactsFolder(const std::string& entryId) const = 0;

    // The phonebook of the run, one current record shared by every user.
    virtual phonebook::Database& Db() const = 0;
    // The phonebook file (empty when none), whether this PC keeps the one
    // the others share, and whether it could not be reached at the start.
    virtual const std::string& PhonebookPath() const = 0;
    virtual bool PhonebookOwner() const = 0;
    virtual bool PhonebookUnreachable() const = 0;
    virtual const std::string& CallLogPath() const = 0;
    // The unit in use: its model number, and whether it is an Ethernet one.
    virtual int DrolmHardware() const = 0;
    virtual bool IsEthernet() const = 0;
    // The country the PC dials from.
    virtual int CountryCode() const = 0;

    // The status bar's text of a panel (1-based).
    virtual void SetPanelText(int panel, const std::string& text) const = 0;
    // The LAN clients told the shared phonebook closes or opens again.
    virtual void SendPhonebookNotice(bool closing) const = 0;
    // A text page to a pager number, through the phonebook window's hook.
    virtual void SendPage(const PhonebookSeams& seams, const std::string& number, const std::string& text) const = 0;
    // Whether a page holds the modem.
    virtual bool PagingHoldsTheModem() const = 0;
};

}  // namespace phonebookwindow
