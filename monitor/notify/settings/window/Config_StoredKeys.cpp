// Which keys "&Apply" stores: every key of the dialog with the value its
// controls stand for, and the rule that only a value the user changed is
// written. What the dialog shows when it opens is remembered key by key; a
// control it could not load (the speech object not made yet, a unit the
// model list does not name) or one that shows cleared because it is
// disabled (auto-closing while messenger pop-ups are off, the LAN client's
// boxes on a server) then stands for what it showed, and Apply leaves the
// file as it was.
#include "monitor/notify/settings/window/Config.h"

#include "monitor/notify/settings/window/ControlText.h"

#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/settings/BlockListText.h"
#include "monitor/notify/settings/ModelList.h"
#include "monitor/notify/settings/ScheduleText.h"
#include "platform/AnsiText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

#include <cstdlib>

namespace settingsdialog {

namespace keys = settings::keys;
using platform::ToAnsi;

namespace {

std::string Slot(const QComboBox* list) { return std::to_string(settings::ValidSlot(list->currentIndex())); }

}  // namespace

std::string Config::StoredKey::Where() const {
    return (user ? std::string("user ") : std::string()) + section + "/" + key;
}

bool Config::EthernetChosen() const { return ModelSelected() ? m_bEthernetSelected : window_.Unit().IsEthernet; }

Config::LanRole Config::ChosenLanRole() const {
    // A serial unit on this PC may serve the LAN; any other PC is a client.
    if (!EthernetChosen() && cDrolm_Attached->isChecked()) return {m_bServerMode, false};
    return {false, true};
}

std::string Config::AbandonedOutDialText() const {
    if (!fpIncomplete->isChecked()) return "0";
    return oLessThan[0]->isChecked() ? "7" : oLessThan[1]->isChecked() ? "10" : "0";
}

// In the order Apply writes them.
std::vector<Config::StoredKey> Config::StoredKeys() {
    const settings::AppSettings& s = window_.Settings();
    std::vector<StoredKey> k;
    auto put = [&k](const char* section, const char* key, std::string value) {
        k.push_back({section, key, std::move(value), nullptr, {}});
    };
    const int model = ModelSelected() ? SelectedModelCode() : window_.Unit().DrolmHardware;
    put("Ports", "DrolmHardware", std::to_string(model));
    put("Ports", "HardwareName", ModelSelected() ? SelectedModelText() : window_.Unit().HardwareName);
    if (RulesOf(model).blocking)
        put("Ports", "DrolmToggles", blockingLoaded_ ? BuildToggles({cBlockPassCalls[0]->isChecked(),
                                                                     cSuppressRing->isChecked()})
                                                     : m_sToggles);
    put("Ports", "ActiveLines", Trimmed(tActiveLines->text()));
    // Only the port's number is stored, never the " - Busy" of its entry.
    if (!EthernetChosen()) put("Ports", "DrolmPort", std::to_string(std::atoi(Trimmed(cboPorts->currentText()).c_str())));
    put("Ports", "DownLoad", Flag(cDownload));
    put("Ports", "EraseMemory", Flag(cEraseMem));
    put("Ports", "WhiteList", Flag(cBlockPassCalls[1]));
    put("Ports", "IgnoreBlocked", Flag(cLogBlocked));
    put("Network", "Drolm_Attached", Flag(cDrolm_Attached));
    const LanRole role = ChosenLanRole();
    put("Network", "NetServer", Flag(role.server));
    put("Network", "NetClient", Flag(role.client));
    put("Network", "LocalIP", seams_.LocalIP ? seams_.LocalIP() : "");
    put("Network", "SharePhonebook", Flag(cPhonebook));
    put("Network", "ShareLogs", Flag(cLogs));
    put("Network", "FilterLine", ToAnsi(txtFilterLine->text()));
    k.push_back({"CallHandling", "AbandonedOutDial", AbandonedOutDialText(), &keys::AbandonedOutDial, {}});
    put("Debug", "Hardware", Flag(chkDebugHardware));
    put("Debug", "Network", Flag(chkDebugLAN));
    put("Debug", "SMTP", Flag(chkDebugSMTP));
    put("Debug", "Paging", Flag(chkDebugPager));
    put("Options", "ClickX", Flag(oClickX[0]));
    put("Options", "PopToTop", Flag(chkPopMain));
    put("Options", "TrayBalloon", Flag(chkPopBalloon));
    put("Options", "PopMessenger", Flag(fpMessangerPops));
    put("PhoneBook", "PopContact", Flag(chkPopPhonebook));
    put("Options", "StackSide", Flag(oStackSide[1]));
    put("Options", "EnableAutoCloseSettings", Flag(fpAutoClose));
    put("Options", "AutoClosePopUp", Flag(oAutoClose[0]));
    put("Options", "AutoClosePopUpEndCall", Flag(oAutoClose[1]));
    put("Options", "AutoClosePopTime1", DigitsOf(ClosePopupTime[0]->text()));
    put("Options", "AutoClosePopTime2", DigitsOf(ClosePopupTime[1]->text()));
    put("Options", "PopTimeMatters", Flag(chkPopTM));
    put("Options", "Wnd_Color", std::to_string(window_.Options().WndColor));
    put("Options", "SpeechRepeat", ToAnsi(tRepeat->text()));
    put("Options", "SpeechSpeed", std::to_string(SliderSpeed->value()));
    put("Options", "SpeechVolume", std::to_string(SliderVolume->value()));
    const bool voice = cboVoices->currentIndex() >= 0;
    const std::string kind = voice ? std::to_string(cboVoices->currentData().toInt()) : "";
    const std::string name = voice ? ToAnsi(cboVoices->currentText()) : "";
    // The engine kind goes with its voice: stored whenever the voice is.
    k.push_back({"Options", "SpeechSapiVersion", kind + "|" + name, nullptr, [kind] { return kind; }});
    put("Options", "SpeechVoiceName", name);
    put("Options", "LineStatusGridFont", ToAnsi(cmbGridFont->currentText()));
    put("Schedule", "SpeechStart", Slot(lSpeechStart[0]));
    put("Schedule", "SpeechEnd", Slot(lSpeechStart[1]));
    put("Schedule", "PageStart", Slot(lPageStart[0]));
    put("Schedule", "PageEnd", Slot(lPageStart[1]));
    put("Schedule", "MailStart", Slot(lMailStart[0]));
    put("Schedule", "MailEnd", Slot(lMailStart[1]));
    put("Call Logging", "ScrollBack", Trimmed(tHist->text()));
    put("Caller ID", "StripPrefix", Flag(chkStrip9));
    put("Email", "SMTPSERVER", ToAnsi(tSMTP->text()));
    put("Email", "TOIDS", ToAnsi(tTO->text()));
    put("Email", "ReplyTo", ToAnsi(tReplyTo->text()));
    put("Email", "Subject", ToAnsi(tSubject->text()));
    put("Email", "CIDisSubject", Flag(cSubject));
    put("Email", "CCIDS", ToAnsi(tCC->text()));
    put("Email", "Authenticate", Flag(frpAuth));
    put("Email", "Login", ToAnsi(tLogin->text()));
    // Compared as typed with the server and user it is for; stored only in
    // the protected form, bound to them.
    const std::string password = ToAnsi(tPassword->text());
    const std::string passwordFor =
        password.empty() ? "" : password + '\0' + ToAnsi(tSMTP->text()) + '\0' + ToAnsi(tLogin->text());
    k.push_back({"Email", "Password", passwordFor, nullptr, [this] { return StoredPasswordForm(); }});
    std::vector<bool> mailLines;
    for (int i = 0; i < LVMailOnly->topLevelItemCount(); ++i) mailLines.push_back(IsLViewChecked(i));
    put("Email", "MailOnlyLines", MailLinesText(mailLines));
    put("Pager", "Type", std::to_string(s.PagerType));
    put("Pager", "NumericService", ToAnsi(tNumService->text()));
    put("Pager", "PauseChar", ToAnsi(tPauseChar->text()));
    put("Pager", "PageSuffix", ToAnsi(tSuffix->text()));
    put("Pager", "ServiceNumber", ToAnsi(tAlphaService->text()));
    put("Pager", "PagerID", ToAnsi(tAlphaPin->text()));
    put("Pager", "Init", ToAnsi(tInit->text().trimmed().toUpper()));
    put("Pager", "CommSettings", ToAnsi(tSettings->text()));
    put("Pager", "Stamp", Flag(cStamp));
    put("Pager", "FormatAlpha", Flag(cTidyPage));
    put("Pager", "PageOnlyIf", Flag(cPageOnly));
    std::string filter = ToAnsi(txtFilters->text());
    std::erase(filter, ' ');
    k.push_back({"Options", "Filter", filter, &keys::Filter, {}});
    return k;
}

void Config::RememberLoadedValues() {
    loadedValues_.clear();
    for (const StoredKey& key : StoredKeys()) loadedValues_[key.Where()] = key.value;
    const settings::AppSettings& s = window_.Settings();
    // The pager type, "Do Not Page Unknown" and the LCD colour change the
    // running program at once, and "&Exit" keeps that change unstored: the
    // dialog shows them as they run, and what counts is what the file holds.
    loadedValues_["Pager/Type"] = std::to_string(s.Read(keys::PagerType));
    loadedValues_["Pager/PageOnlyIf"] = Flag(s.ReadFlag(keys::PageOnlyIf));
    // A colour of 0 lets the main window pick one by the screen's depth.
    if (const int colour = s.Read(keys::Wnd_Color); colour != 0)
        loadedValues_["Options/Wnd_Color"] = std::to_string(colour);
    // A password in the older form is rewritten protected, touched or not.
    if (passwordOlderForm_) loadedValues_.erase("Email/Password");
}

bool Config::Changed(const char* section, const char* key) {
    for (const StoredKey& k : StoredKeys()) {
        if (std::string(k.section) != section || std::string(k.key) != key) continue;
        const auto loaded = loadedValues_.find(k.Where());
        return loaded == loadedValues_.end() || loaded->second != k.value;
    }
    return false;
}

bool Config::WriteKeys() {
    const settings::AppSettings& s = window_.Settings();
    bool wroteFile = false;
    for (const StoredKey& k : StoredKeys()) {
        const auto loaded = loadedValues_.find(k.Where());
        if (loaded != loadedValues_.end() && loaded->second == k.value) continue;
        const std::string stored = k.storedForm ? k.storedForm() : k.value;
        // A write that failed has said so; the next Apply tries it again.
        const bool written = k.user ? s.WriteUser(*k.user, stored) : s.WriteIni(k.section, k.key, stored);
        if (written) loadedValues_[k.Where()] = k.value;
        wroteFile = wroteFile || (written && !k.user);
    }
    return wroteFile;
}

}  // namespace settingsdialog
