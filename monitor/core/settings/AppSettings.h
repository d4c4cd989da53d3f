#pragma once
// The monitor's configuration: the holders that LoadSettings fills once when
// the main window loads, the reads that go to the stores again at each use,
// and the single-key writes. Keys, defaults and lengths are in
// SettingsKeys.h.
#include "monitor/core/settings/AlertSchedule.h"
#include "monitor/core/settings/SettingsKeys.h"

#include <optional>
#include <string>

namespace settings {

// What the main window reads first, before it sizes its per-line state.
struct UnitSelection {
    int DrolmHardware = 0;
    std::string HardwareName;
    bool IsEthernet = false;  // the caption holds "Ether", letter case as written
    int ActiveLines = 4;
};

class AppSettings {
public:
    // iniPath: the settings file; appTitle: the per-user store's application.
    explicit AppSettings(std::string iniPath, std::string appTitle = "Quorvane Verasco");

    const std::string& IniPath() const { return iniPath_; }
    const std::string& AppTitle() const { return appTitle_; }

    // Reads from the stores, as loading does and as the keys read at each
    // use must be read: never from a holder.
    int Read(const IntKey& key) const;
    // A key whose default only the caller knows (the window's centred place).
    int Read(const IntKey& key, int def) const;
    bool ReadFlag(const IntKey& key) const { return Read(key) != 0; }
    std::string Read(const TextKey& key) const;        // cut to longestAtUse
    std::string ReadAtLoad(const TextKey& key) const;  // cut to longest
    std::string Read(const UserKey& key) const;
    std::optional<std::string> ReadStored(const UserKey& key) const;

    // [Ports] DrolmHardware, HardwareName and ActiveLines. The line count is
    // an integer read (its leading number); one outside 1 to 96 is taken as
    // 4 and noted in the start-up log.
    UnitSelection ReadUnitSelection() const;

    // Fills the holders below in the fixed order; isEthernet (from
    // ReadUnitSelection) decides whether the serial port is read.
    void LoadSettings(bool isEthernet);
    void LoadSchedule();

    // One key of the settings file. A write that fails shows the "Error
    // Saving Setting" box and returns false; the holder keeps what the
    // caller set. An empty value leaves the key with an empty value.
    bool WriteIni(const std::string& section, const std::string& key,
                  const std::string& value) const;
    // Removes one key of the settings file (the phonebook options' empty box).
    bool DeleteIniKey(const std::string& section, const std::string& key) const;
    // One value of the per-user store; false when it could not be written.
    bool WriteUser(const UserKey& key, const std::string& value) const;

    // Holders, named as the rest of the program knows them.
    bool DebugHardware = false;
    bool DebugNetwork = false;
    bool DebugPaging = false;
    bool DebugSMTP = false;

    int DrolmPort = 0;
    bool ModemInstalled = false;
    int DialPort = 0;  // the main window gives the modem port this number when above 0
    int DialLine = 0;
    bool UseWhiteList = false;
    bool IgnoreBlockedCalls = false;
    std::string DialPrefix;
    // Sound is heard on this PC; the alerts ask the sound player when the
    // window loads and again when speech is asked for.
    bool SoundCardPresent = false;

    bool Speech = false;
    int SpeechRepeat = 0;

    std::string Filter;
    std::string Mask;  // "#" and "&" placeholders already turned into "@"

    bool UseAreaCode = false;
    std::string AreaCode1;
    std::string AreaCode2;
    std::string AreaCode3;
    std::string AreaCode4;

    bool Notify = false;
    std::string TOIDS;
    std::string REPLYTO;
    std::string SMTPSERVER;
    std::string CCIDS;
    std::string SUBJECT;
    bool CIDisSubject = false;

    bool WaitForDTFM = false;
    std::string ServiceNumber;
    std::string NumericService;
    std::string PagerID;
    std::string PauseChar;
    std::string PageSuffix;
    std::string PagerInit;
    std::string CommSettings;
    bool PageMe = false;
    bool Stamp = false;
    bool FormatAlpha = false;
    int PagerType = 0;
    bool PageOnlyIf = false;

    AlertSchedule Schedule;

    bool DrolmAttached = false;
    int NetServer = 0;  // the integer itself: "2" counts as the server too
    bool NetClient = false;
    int FilterLine = 0;
    bool SharePhonebook = false;
    bool ShareLogs = false;

    bool UseOutLook = false;
    bool PopContact = false;
    bool NewContact = false;
    bool StoreContactsFromDL = false;
    bool PopOnlyOneLine = false;
    bool SearchSubFolders = false;
    bool AddCountryCode = false;
    int PopLine = 0;

    std::string EntryID;
    std::string StoreID;

private:
    std::string iniPath_;
    std::string appTitle_;
};

}  // namespace settings
