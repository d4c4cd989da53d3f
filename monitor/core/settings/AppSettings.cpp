/*
 * Reads the monitor's configuration from the settings file and the per-user store, and writes
 * single keys back. Every call uses the file path and application title fixed at construction.
 * ReadUnitSelection comes first and yields the Ethernet flag that LoadSettings takes. LoadSettings
 * then fills the public holders and calls LoadSchedule for the three alert windows. Missing values
 * read as the defaults in the key tables, and a failed settings-file write shows an error box and
 * returns false.
 */
#include "monitor/core/settings/AppSettings.h"

#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/NowText.h"
#include "platform/MessageBoxes.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"

#include <algorithm>
#include <utility>

namespace settings {
namespace {

// A profile read keeps at most maxLen - 1 characters.
int BufferOf(int longest) { return longest + 1; }

// The most lines the wizard offers; a count above it is a wrong setting,
// not a unit: the per-line state of that many lines would fill the memory.
constexpr int kMostLines = 96;

// The description names the file: the usual cause is a data folder the
// user may not write to.
void ShowWriteError(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
    // The text names the file path and the section, key and value that failed, stamped with the
    // current time. The box's answer is discarded, and the caller only sees false.
    const std::string text =
        "Error: 75\r\n"
        "Description: Path/File access error: " + path + "\r\n"
        "Module Name: Config\r\n"
        "Procedure Name: WriteIni.\r\n"
        "Date: " + modMain::NowText() + "\r\n"
        "\r\n"
        "The following Data Caused An Error:\r\n"
        "Section: " + section + "\r\n"
        "Field: " + key + "\r\n"
        "Value: " + value + "\r\n"
        "\r\n"
        "Press Ctrl-C to copy this error to the clipboard and\r\n"
        "press Ctrl-V to paste error into email for support.";
    platform::ShowBox(text, platform::Buttons::OKCancel, platform::Icon::Critical,
                      "Error Saving Setting");
}

}  // namespace

// Both strings are moved in and never change afterwards.
AppSettings::AppSettings(std::string iniPath, std::string appTitle)
    : iniPath_(std::move(iniPath)), appTitle_(std::move(appTitle)) {}

int AppSettings::Read(const IntKey& key) const { return Read(key, key.def); }

// The first read uses a two-character buffer, which keeps at most one character. Its only purpose
// is to tell an empty value from a present one, so "Key=" yields def and never reaches the integer
// read.
int AppSettings::Read(const IntKey& key, int def) const {
    // An empty value reads as the default, as an absent one does.
    const std::string text = platform::profile::ReadString(iniPath_, key.section, key.key, "", 2);
    if (text.empty()) return def;
    return platform::profile::ReadInt(iniPath_, key.section, key.key, def);
}

// Read and ReadAtLoad differ only in the length they keep. Only SUBJECT has different lengths: 39
// characters at load and 44 at use.
std::string AppSettings::Read(const TextKey& key) const {
    return platform::profile::ReadString(iniPath_, key.section, key.key, key.def,
                                         BufferOf(key.longestAtUse));
}

std::string AppSettings::ReadAtLoad(const TextKey& key) const {
    return platform::profile::ReadString(iniPath_, key.section, key.key, key.def,
                                         BufferOf(key.longest));
}

std::string AppSettings::Read(const UserKey& key) const {
    return platform::userstore::ReadOr(appTitle_, key.section, key.key, key.def);
}

// Returns the store's result as it is, with no default substituted, so the caller can tell a
// stored value from a missing one.
std::optional<std::string> AppSettings::ReadStored(const UserKey& key) const {
    return platform::userstore::Read(appTitle_, key.section, key.key);
}

UnitSelection AppSettings::ReadUnitSelection() const {
    UnitSelection unit;
    unit.DrolmHardware = Read(keys::DrolmHardware);
    unit.HardwareName = ReadAtLoad(keys::HardwareName);
    // The search is case-sensitive, so a caption holding "ether" in lower case does not count as
    // Ethernet.
    unit.IsEthernet = unit.HardwareName.find("Ether") != std::string::npos;
    // No line of the file can hold a line break: it tells an absent key.
    const std::string lines = platform::profile::ReadString(
        iniPath_, keys::ActiveLines.section, keys::ActiveLines.key, "\n", BufferOf(kFullLength));
    // An absent or empty key keeps the default of 4 lines and writes nothing to the start-up log.
    if (lines == "\n" || lines.empty()) return unit;
    // An integer read: the leading number counts ("5s" is 5).
    const int count = Read(keys::ActiveLines);
    // For example, "0" or "120" falls outside 1 to 96: the raw text is logged and ActiveLines
    // stays at 4.
    if (count >= 1 && count <= kMostLines)
        unit.ActiveLines = count;
    else
        modMain::WriteStartupLog("Line count \"" + lines + "\" is not valid - using 4 lines");
    return unit;
}

void AppSettings::LoadSettings(bool isEthernet) {
    DebugHardware = ReadFlag(keys::DebugHardware);
    DebugNetwork = ReadFlag(keys::DebugNetwork);
    DebugPaging = ReadFlag(keys::DebugPaging);
    DebugSMTP = ReadFlag(keys::DebugSMTP);

    // For an Ethernet unit the port is not read, so DrolmPort keeps whatever it held before, which
    // is 0 on a fresh object.
    if (!isEthernet) DrolmPort = Read(keys::DrolmPort);

    ModemInstalled = ReadFlag(keys::ModemInstalled);
    DialPort = Read(keys::DialPort);
    DialLine = Read(keys::DialLine);
    UseWhiteList = ReadFlag(keys::WhiteList);
    IgnoreBlockedCalls = ReadFlag(keys::IgnoreBlocked);
    DialPrefix = ReadAtLoad(keys::DialPrefix);

    Speech = ReadFlag(keys::Speech);
    SpeechRepeat = Read(keys::SpeechRepeat);

    // Filter and Mask come from the per-user store; an absent Mask reads as its default "(@@@)
    // @@@-@@@@".
    Filter = Read(keys::Filter);
    Mask = Read(keys::Mask);
    // Turning both placeholders into "@" leaves only one kind for the rest of the program, so
    // "(###) ###-####" becomes "(@@@) @@@-@@@@".
    std::replace(Mask.begin(), Mask.end(), '#', '@');
    std::replace(Mask.begin(), Mask.end(), '&', '@');

    UseAreaCode = ReadFlag(keys::UseAreaCode);
    // The area codes are integer reads turned back into text, so an absent code reads as "0" and a
    // stored 012 becomes "12".
    AreaCode1 = std::to_string(Read(keys::AreaCode1));
    AreaCode2 = std::to_string(Read(keys::AreaCode2));
    AreaCode3 = std::to_string(Read(keys::AreaCode3));
    AreaCode4 = std::to_string(Read(keys::AreaCode4));

    Notify = ReadFlag(keys::Notify);
    TOIDS = ReadAtLoad(keys::TOIDS);
    REPLYTO = ReadAtLoad(keys::REPLYTO);
    SMTPSERVER = ReadAtLoad(keys::SMTPSERVER);
    CCIDS = ReadAtLoad(keys::CCIDS);
    SUBJECT = ReadAtLoad(keys::SUBJECT);
    CIDisSubject = ReadFlag(keys::CIDisSubject);

    WaitForDTFM = ReadFlag(keys::WaitForDTFM);
    ServiceNumber = ReadAtLoad(keys::ServiceNumber);
    NumericService = ReadAtLoad(keys::NumericService);
    PagerID = ReadAtLoad(keys::PagerID);
    PauseChar = ReadAtLoad(keys::PauseChar);
    PageSuffix = ReadAtLoad(keys::PageSuffix);
    PagerInit = ReadAtLoad(keys::PagerInit);
    CommSettings = ReadAtLoad(keys::CommSettings);
    PageMe = ReadFlag(keys::PageMe);
    Stamp = ReadFlag(keys::Stamp);
    FormatAlpha = ReadFlag(keys::FormatAlpha);
    PagerType = Read(keys::PagerType);
    PageOnlyIf = ReadFlag(keys::PageOnlyIf);

    LoadSchedule();

    // An Ethernet unit is never driven through this PC's serial port.
    DrolmAttached = ReadFlag(keys::Drolm_Attached) && !isEthernet;
    NetServer = Read(keys::NetServer);
    NetClient = ReadFlag(keys::NetClient);
    FilterLine = Read(keys::FilterLine);
    SharePhonebook = ReadFlag(keys::SharePhonebook);
    ShareLogs = ReadFlag(keys::ShareLogs);

    UseOutLook = ReadFlag(keys::UseOutLook);
    PopContact = ReadFlag(keys::PopContact);
    NewContact = ReadFlag(keys::NewContact);
    StoreContactsFromDL = ReadFlag(keys::AddNewStoredContact);
    PopOnlyOneLine = ReadFlag(keys::PopOnlyLine);
    SearchSubFolders = ReadFlag(keys::SearchSubFolders);
    AddCountryCode = ReadFlag(keys::AddCountryCode);
    PopLine = Read(keys::MonitoredLine);

    EntryID = Read(keys::EntryID);
    StoreID = Read(keys::StoreID);
}

// Each pair clamps both slots before building the texts. A stored 50 becomes slot 0, "00:00". A
// start of 44 with an end of 0 gives "22:00" to "23:59", which InSchedule reads as lasting until
// the end of the day.
void AppSettings::LoadSchedule() {
    const auto pair = [this](const IntKey& startKey, const IntKey& endKey, int& startSlot,
                             int& endSlot, std::string& start, std::string& end) {
        startSlot = ValidSlot(Read(startKey));
        endSlot = ValidSlot(Read(endKey));
        start = SlotText(startSlot);
        end = EndSlotText(startSlot, endSlot);
    };
    AlertSchedule& s = Schedule;
    pair(keys::SpeechStart, keys::SpeechEnd, s.SpeechStartSlot, s.SpeechEndSlot, s.SpeechStart,
         s.SpeechEnd);
    pair(keys::PageStart, keys::PageEnd, s.PageStartSlot, s.PageEndSlot, s.PageStart, s.PageEnd);
    pair(keys::MailStart, keys::MailEnd, s.MailStartSlot, s.MailEndSlot, s.MailStart, s.MailEnd);
}

// A successful write returns true without a box. A caller that writes several keys gets one error
// box for each key that fails.
bool AppSettings::WriteIni(const std::string& section, const std::string& key,
                           const std::string& value) const {
    if (platform::profile::WriteString(iniPath_, section, key, value)) return true;
    ShowWriteError(iniPath_, section, key, value);
    return false;
}

bool AppSettings::DeleteIniKey(const std::string& section, const std::string& key) const {
    // Passing no value asks the profile write to remove the key; a failure shows the same box,
    // with an empty value.
    if (platform::profile::WriteString(iniPath_, section, key, std::nullopt)) return true;
    ShowWriteError(iniPath_, section, key, "");
    return false;
}

// No box is shown here; only the return value reports a failed per-user write.
bool AppSettings::WriteUser(const UserKey& key, const std::string& value) const {
    return platform::userstore::Write(appTitle_, key.section, key.key, value);
}

}  // namespace settings
