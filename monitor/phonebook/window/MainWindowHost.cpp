/*
 * Adapts the main window to PhonebookHost: each read passes straight to the main window's
 * settings, files, unit and location, and each Keep method copies the given choices into the
 * settings returned by EditSettings. HostOn is the only way to make one. The class holds only a
 * reference, so the main window must outlive every host made from it, copies included.
 */
#include "monitor/phonebook/window/MainWindowHost.h"

#include "monitor/core/settings/AppSettings.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/phonebook/window/Phonebook.h"

namespace phonebookwindow {

namespace keys = settings::keys;

// A class of its name, not of this file alone: the main window lets it
// write the settings its windows keep in their own order.
class MainWindowHost final : public PhonebookHost {
public:
    explicit MainWindowHost(mainwindow::fMain& main) : main_(main) {}

    // A copy is another host on the same main window; only the reference is duplicated.
    std::unique_ptr<PhonebookHost> Copy() const override { return std::make_unique<MainWindowHost>(main_); }
    QWidget& Owner() const override { return main_; }
    const settings::AppSettings& Settings() const override { return main_.Settings(); }
    void KeepLookupChoices(const LookupChoices& c) const override {
        // This and KeepModemSetup change only the settings held in memory; unlike
        // KeepContactsFolder they call no WriteUser.
        settings::AppSettings& s = main_.EditSettings({});
        s.UseOutLook = c.UseOutLook;
        s.PopContact = c.PopContact;
        s.NewContact = c.NewContact;
        s.StoreContactsFromDL = c.StoreContactsFromDL;
        s.SearchSubFolders = c.SearchSubFolders;
        s.AddCountryCode = c.AddCountryCode;
        s.PopOnlyOneLine = c.PopOnlyOneLine;
        s.PopLine = c.PopLine;
    }
    void KeepModemSetup(const ModemSetup& m) const override {
        settings::AppSettings& s = main_.EditSettings({});
        s.DialPort = m.DialPort;
        s.ModemInstalled = m.ModemInstalled;
        s.DialLine = m.DialLine;
        s.DialPrefix = m.DialPrefix;
        s.WaitForDTFM = m.WaitForDTFM;
        // AreaCodes[0] to [3] map to AreaCode1 to AreaCode4.
        s.AreaCode1 = m.AreaCodes[0];
        s.AreaCode2 = m.AreaCodes[1];
        s.AreaCode3 = m.AreaCodes[2];
        s.AreaCode4 = m.AreaCodes[3];
    }
    void SetUseAreaCode(bool on) const override { main_.SetUseAreaCode(on); }
    void KeepContactsFolder(const std::string& entryId) const override {
        settings::AppSettings& s = main_.EditSettings({});
        s.EntryID = entryId;
        // The store id is cleared both in memory and in the user store, so the folder is known by
        // its entry id alone.
        s.StoreID.clear();
        s.WriteUser(keys::EntryID, entryId);
        s.WriteUser(keys::StoreID, "");
    }

    phonebook::Database& Db() const override { return main_.Db(); }
    const std::string& PhonebookPath() const override { return main_.Files().PhonebookPath; }
    bool PhonebookOwner() const override { return main_.Files().PhonebookOwner; }
    bool PhonebookUnreachable() const override { return main_.Files().PhonebookUnreachable; }
    const std::string& CallLogPath() const override { return main_.Files().CallLogPath; }
    int DrolmHardware() const override { return main_.Unit().DrolmHardware; }
    bool IsEthernet() const override { return main_.Unit().IsEthernet; }
    int CountryCode() const override { return main_.Location().CountryCode; }

    void SetPanelText(int panel, const std::string& text) const override { main_.SetPanelText(panel, text); }
    void SendPhonebookNotice(bool closing) const override { main_.SendPhonebookNotice(closing); }
    void SendPage(const PhonebookSeams& seams, const std::string& number, const std::string& text) const override {
        // With an empty hook no page is sent and nothing reports it.
        if (seams.SendPage) seams.SendPage(main_, number, text);
    }
    bool PagingHoldsTheModem() const override {
        // The alerts keep that state, behind the main window's hook.
        const auto& paging = main_.Seams().PagingInProgress;
        // An empty hook counts as no page in progress, so this returns false.
        return paging && paging(main_);
    }

private:
    mainwindow::fMain& main_;
};

// Each call makes a new host owned by the caller.
std::unique_ptr<PhonebookHost> HostOn(mainwindow::fMain& main) { return std::make_unique<MainWindowHost>(main); }

}  // namespace phonebookwindow
