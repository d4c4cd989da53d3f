#pragma once
// Every key of the monitor's configuration with its store, section,
// default, read length and holder. Readers take defaults and lengths from
// here and nowhere else, so a key reads the same wherever it is read.
#include <climits>

namespace settings {

// Where a key is kept: the settings file "Quorvane.ini" in the data folder
// (shared with the wizard and the report program) or the per-user store of
// the application title "Quorvane Verasco" (shared with the report program).
enum class Store { SettingsFile, UserStore };

// When the monitor reads a key: once at load into its holder, again from
// the store at each use (so a change made in the settings dialog applies to
// the next call), or never (written for other programs or for itself).
enum class ReadPoint { Load, Use, Never };

// A text read returns at most this many characters.
inline constexpr int kFullLength = INT_MAX - 1;

struct IntKey {
    const char* section;
    const char* key;
    int def;
    const char* holder;  // "" when nothing holds it
    ReadPoint readPoint;
};

struct TextKey {
    const char* section;
    const char* key;
    const char* def;
    int longest;        // characters kept when loaded into the holder
    int longestAtUse;   // characters kept when read again at use
    const char* holder;
    ReadPoint readPoint;
};

struct UserKey {
    const char* section;
    const char* key;
    const char* def;  // what a missing value reads as
    const char* holder;
    ReadPoint readPoint;
};

namespace keys {

using RP = ReadPoint;

// [Ports]
inline constexpr IntKey DrolmHardware{"Ports", "DrolmHardware", 0, "DrolmHardware", RP::Load};
inline constexpr TextKey HardwareName{"Ports", "HardwareName", "", 49, 49, "IsEthernet", RP::Load};
inline constexpr IntKey ActiveLines{"Ports", "ActiveLines", 4, "ActiveLines", RP::Load};
inline constexpr IntKey DrolmPort{"Ports", "DrolmPort", 1, "DrolmPort", RP::Load};
inline constexpr TextKey DrolmToggles{"Ports", "DrolmToggles", "ubK", 4, 4, "", RP::Use};
inline constexpr IntKey DownLoad{"Ports", "DownLoad", 0, "", RP::Use};
inline constexpr IntKey EraseMemory{"Ports", "EraseMemory", 0, "", RP::Use};
inline constexpr IntKey WhiteList{"Ports", "WhiteList", 0, "UseWhiteList", RP::Load};
inline constexpr IntKey IgnoreBlocked{"Ports", "IgnoreBlocked", 0, "IgnoreBlockedCalls", RP::Load};
inline constexpr IntKey ModemInstalled{"Ports", "ModemInstalled", 0, "ModemInstalled", RP::Load};
inline constexpr IntKey DialPort{"Ports", "DialPort", 0, "DialPort", RP::Load};
inline constexpr IntKey DialLine{"Ports", "DialLine", 1, "DialLine", RP::Load};
inline constexpr TextKey DialPrefix{"Ports", "DialPrefix", "", 9, 9, "DialPrefix", RP::Load};

// [Network]
inline constexpr IntKey Drolm_Attached{"Network", "Drolm_Attached", 0, "DrolmAttached", RP::Load};
inline constexpr IntKey NetServer{"Network", "NetServer", 0, "NetServer", RP::Load};
inline constexpr IntKey NetClient{"Network", "NetClient", 0, "NetClient", RP::Load};
inline constexpr TextKey LocalIP{"Network", "LocalIP", "", kFullLength, kFullLength, "", RP::Never};
inline constexpr IntKey SharePhonebook{"Network", "SharePhonebook", 0, "SharePhonebook", RP::Load};
inline constexpr IntKey ShareLogs{"Network", "ShareLogs", 0, "ShareLogs", RP::Load};
inline constexpr IntKey FilterLine{"Network", "FilterLine", 0, "FilterLine", RP::Load};
// The office's share of the LAN server's data folder: the network name the
// server's folder is shared under ("\\server\share"), and the folder where a
// client mounts it (platform/NetworkShare.h; the environment stands in
// where they are empty).
inline constexpr TextKey SharedAs{"Network", "SharedAs", "", kFullLength, kFullLength, "", RP::Use};
inline constexpr TextKey ShareMount{"Network", "ShareMount", "", kFullLength, kFullLength, "", RP::Use};

// [Debug]
inline constexpr IntKey DebugHardware{"Debug", "Hardware", 0, "DebugHardware", RP::Load};
inline constexpr IntKey DebugNetwork{"Debug", "Network", 0, "DebugNetwork", RP::Load};
inline constexpr IntKey DebugPaging{"Debug", "Paging", 0, "DebugPaging", RP::Load};
inline constexpr IntKey DebugSMTP{"Debug", "SMTP", 0, "DebugSMTP", RP::Load};

// [Options]
// The close box reads 0 when absent; the settings dialog shows 1 then.
inline constexpr IntKey ClickX{"Options", "ClickX", 0, "", RP::Use};
inline constexpr IntKey PopToTop{"Options", "PopToTop", 0, "PopToTop", RP::Load};
inline constexpr IntKey TrayBalloon{"Options", "TrayBalloon", 0, "", RP::Use};
inline constexpr IntKey PopMessenger{"Options", "PopMessenger", 0, "", RP::Use};
inline constexpr IntKey PopTimeMatters{"Options", "PopTimeMatters", 0, "", RP::Use};
inline constexpr IntKey StackSide{"Options", "StackSide", 1, "StackSide", RP::Load};
inline constexpr IntKey EnableAutoCloseSettings{"Options", "EnableAutoCloseSettings", 0, "", RP::Use};
inline constexpr IntKey AutoClosePopUp{"Options", "AutoClosePopUp", 0, "", RP::Use};
inline constexpr IntKey AutoClosePopTime1{"Options", "AutoClosePopTime1", 5, "", RP::Use};
inline constexpr IntKey AutoClosePopUpEndCall{"Options", "AutoClosePopUpEndCall", 0, "", RP::Use};
inline constexpr IntKey AutoClosePopTime2{"Options", "AutoClosePopTime2", 0, "", RP::Use};
// Blue, green and red bytes from high to low; 0 means "pick by colour depth".
inline constexpr IntKey Wnd_Color{"Options", "Wnd_Color", 0, "WndColor", RP::Load};
inline constexpr IntKey LineStatusGridFont{"Options", "LineStatusGridFont", 12, "", RP::Load};
inline constexpr IntKey Speech{"Options", "Speech", 0, "Speech", RP::Load};
inline constexpr IntKey SpeechRepeat{"Options", "SpeechRepeat", 2, "SpeechRepeat", RP::Load};
inline constexpr IntKey SpeechSpeed{"Options", "SpeechSpeed", 0, "", RP::Load};
inline constexpr IntKey SpeechVolume{"Options", "SpeechVolume", 100, "", RP::Load};
inline constexpr IntKey SpeechSapiVersion{"Options", "SpeechSapiVersion", 0, "", RP::Load};
inline constexpr TextKey SpeechVoiceName{"Options", "SpeechVoiceName", "", 44, 44, "", RP::Load};
// Speech, Email and Pager toolbar buttons shown; only three characters count.
inline constexpr TextKey ToolBar{"Options", "ToolBar", "000", 3, 3, "", RP::Load};
// The host of the web service the caller list's reverse number lookup asks
// ("http://" host "/number/" digits "/").
inline constexpr TextKey ReverseLookupHost{"Options", "ReverseLookupHost", "www.whitepages.com", 255, 255, "", RP::Use};
inline constexpr IntKey ScreenView{"Options", "ScreenView", 1, "ScreenView", RP::Load};
inline constexpr IntKey SaveSize{"Options", "SaveSize", 0, "", RP::Load};
// Top and Left default to the centred place, which only the window knows:
// it reads them with its own default.
inline constexpr IntKey Top{"Options", "Top", 0, "", RP::Load};
inline constexpr IntKey Left{"Options", "Left", 0, "", RP::Load};
inline constexpr IntKey Width{"Options", "Width", 12510, "", RP::Load};
inline constexpr IntKey Height{"Options", "Height", 8400, "", RP::Load};
inline constexpr IntKey SpeedButtons{"Options", "SpeedButtons", 0, "", RP::Use};

// [Caller ID]
inline constexpr IntKey UseAreaCode{"Caller ID", "UseAreaCode", 0, "UseAreaCode", RP::Load};
inline constexpr IntKey AreaCode1{"Caller ID", "AreaCode1", 0, "AreaCode1", RP::Load};
inline constexpr IntKey AreaCode2{"Caller ID", "AreaCode2", 0, "AreaCode2", RP::Load};
inline constexpr IntKey AreaCode3{"Caller ID", "AreaCode3", 0, "AreaCode3", RP::Load};
inline constexpr IntKey AreaCode4{"Caller ID", "AreaCode4", 0, "AreaCode4", RP::Load};
inline constexpr IntKey StripPrefix{"Caller ID", "StripPrefix", 0, "", RP::Use};

// [Email]: loaded for the window, read again for each mail. The addresses
// and the password are read whole: a cut address can be another valid
// address, and a cut protected password silently stops the mail.
inline constexpr IntKey Notify{"Email", "Notify", 0, "Notify", RP::Use};
inline constexpr TextKey TOIDS{"Email", "TOIDS", "", kFullLength, kFullLength, "TOIDS", RP::Use};
inline constexpr TextKey REPLYTO{"Email", "REPLYTO", "", kFullLength, kFullLength, "REPLYTO", RP::Use};
inline constexpr TextKey SMTPSERVER{"Email", "SMTPSERVER", "", 44, 44, "SMTPSERVER", RP::Use};
inline constexpr TextKey CCIDS{"Email", "CCIDS", "", kFullLength, kFullLength, "CCIDS", RP::Use};
inline constexpr TextKey SUBJECT{"Email", "SUBJECT", "", 39, 44, "SUBJECT", RP::Use};
inline constexpr IntKey CIDisSubject{"Email", "CIDisSubject", 0, "CIDisSubject", RP::Use};
inline constexpr IntKey Authenticate{"Email", "Authenticate", 0, "", RP::Use};
inline constexpr TextKey Login{"Email", "Login", "", 44, 44, "", RP::Use};
inline constexpr TextKey Password{"Email", "Password", "", kFullLength, kFullLength, "", RP::Use};
// "|1|3|" mails lines 1 and 3; empty mails no line.
inline constexpr TextKey MailOnlyLines{"Email", "MailOnlyLines", "", 39, 39, "", RP::Use};

// [Pager]
inline constexpr IntKey PagerType{"Pager", "Type", -1, "PagerType", RP::Load};
inline constexpr TextKey NumericService{"Pager", "NumericService", "", 44, 44, "NumericService", RP::Load};
inline constexpr TextKey PauseChar{"Pager", "PauseChar", ",,,,", 11, 11, "PauseChar", RP::Load};
inline constexpr TextKey PageSuffix{"Pager", "PageSuffix", "", 5, 5, "PageSuffix", RP::Load};
inline constexpr TextKey PagerInit{"Pager", "Init", "", 13, 13, "PagerInit", RP::Load};
inline constexpr TextKey ServiceNumber{"Pager", "ServiceNumber", "", 44, 44, "ServiceNumber", RP::Load};
inline constexpr TextKey PagerID{"Pager", "PagerID", "", 44, 44, "PagerID", RP::Load};
inline constexpr TextKey CommSettings{"Pager", "CommSettings", "1200,E,7,1", 11, 11, "CommSettings", RP::Load};
inline constexpr IntKey Stamp{"Pager", "Stamp", 0, "Stamp", RP::Load};
inline constexpr IntKey FormatAlpha{"Pager", "FormatAlpha", 1, "FormatAlpha", RP::Load};
inline constexpr IntKey PageOnlyIf{"Pager", "PageOnlyIf", 0, "PageOnlyIf", RP::Load};
inline constexpr IntKey PageMe{"Pager", "PageMe", 0, "PageMe", RP::Load};
inline constexpr IntKey WaitForDTFM{"Pager", "WaitForDTFM", 0, "WaitForDTFM", RP::Load};

// [Schedule]: half-hour slots 0 to 47.
inline constexpr IntKey SpeechStart{"Schedule", "SpeechStart", 0, "SpeechStartSlot", RP::Load};
inline constexpr IntKey SpeechEnd{"Schedule", "SpeechEnd", 0, "SpeechEndSlot", RP::Load};
inline constexpr IntKey PageStart{"Schedule", "PageStart", 0, "PageStartSlot", RP::Load};
inline constexpr IntKey PageEnd{"Schedule", "PageEnd", 0, "PageEndSlot", RP::Load};
inline constexpr IntKey MailStart{"Schedule", "MailStart", 0, "MailStartSlot", RP::Load};
inline constexpr IntKey MailEnd{"Schedule", "MailEnd", 0, "MailEndSlot", RP::Load};

// [PhoneBook]
// The wizard writes "-1" for Outlook; any value but 0 means Outlook.
inline constexpr IntKey UseOutLook{"PhoneBook", "UseOutLook", 0, "UseOutLook", RP::Load};
inline constexpr IntKey PopContact{"PhoneBook", "PopContact", 0, "PopContact", RP::Load};
inline constexpr IntKey NewContact{"PhoneBook", "NewContact", 0, "NewContact", RP::Use};
inline constexpr IntKey AddNewStoredContact{"PhoneBook", "AddNewStoredContact", 0, "StoreContactsFromDL", RP::Use};
inline constexpr IntKey PopOnlyLine{"PhoneBook", "PopOnlyLine", 0, "PopOnlyOneLine", RP::Load};
inline constexpr IntKey MonitoredLine{"PhoneBook", "MonitoredLine", 1, "PopLine", RP::Load};
inline constexpr IntKey SearchSubFolders{"PhoneBook", "SearchSubFolders", 0, "SearchSubFolders", RP::Load};
inline constexpr IntKey AddCountryCode{"PhoneBook", "AddCountryCode", 0, "AddCountryCode", RP::Load};

// [Call Logging]: days of call history shown at start (0 shows none).
inline constexpr IntKey ScrollBack{"Call Logging", "ScrollBack", 1, "", RP::Use};

// Per-user store.
inline constexpr UserKey AllUsers{"Options", "AllUsers", "0", "", RP::Load};
inline constexpr UserKey Filter{"Options", "Filter", "", "Filter", RP::Load};
inline constexpr UserKey RemotePhoneBook{"Options", "RemotePhoneBook", "", "", RP::Use};
inline constexpr UserKey RemoteLog{"Options", "RemoteLog", "", "", RP::Load};
inline constexpr UserKey ShowAllCalls{"Options", "ShowAllCalls", "0", "ShowAllCalls", RP::Load};
inline constexpr UserKey GridLines{"Options", "GridLines", "0", "", RP::Load};
inline constexpr UserKey Mask{"International", "Mask", "(@@@) @@@-@@@@", "Mask", RP::Load};
inline constexpr UserKey AbandonedOutDial{"CallHandling", "AbandonedOutDial", "0", "AbandonedOutDial", RP::Load};
inline constexpr UserKey WindowState{"Screen", "WindowState", "0", "", RP::Load};
inline constexpr UserKey LogLeft{"Screen", "LogLeft", "", "", RP::Use};
inline constexpr UserKey LogTop{"Screen", "LogTop", "", "", RP::Use};
inline constexpr UserKey LogWidth{"Screen", "LogWidth", "", "", RP::Use};
inline constexpr UserKey LogHeight{"Screen", "LogHeight", "", "", RP::Use};
inline constexpr UserKey pbLeft{"Screen", "pbLeft", "", "", RP::Use};
inline constexpr UserKey pbTop{"Screen", "pbTop", "", "", RP::Use};
inline constexpr UserKey EntryID{"OutLook", "EntryID", "", "EntryID", RP::Load};
inline constexpr UserKey StoreID{"OutLook", "StoreID", "", "StoreID", RP::Load};
inline constexpr UserKey OutlookFolder{"Outlook", "Folder", "<Contacts>", "", RP::Use};
// "1" once this user's mail password was kept with the server it was
// entered for: a password without one, put back later, is refused.
inline constexpr UserKey MailPasswordBound{"Email", "PasswordBound", "0", "", RP::Use};
// Written for the report program, which reads them at its start.
inline constexpr UserKey ReportsPath{"Reports", "Path", "", "", RP::Never};
inline constexpr UserKey ReportsLogs{"Reports", "Logs", "", "", RP::Never};
inline constexpr UserKey ReportsDTMF{"Reports", "DTMF", "", "", RP::Never};
inline constexpr UserKey ReportsToDate{"Reports", "ToDate", "", "", RP::Never};
inline constexpr UserKey ReportsFromDate{"Reports", "FromDate", "", "", RP::Never};
inline constexpr UserKey ReportsSearchText{"Reports", "SearchText", "", "", RP::Never};

}  // namespace keys

}  // namespace settings
