// "&Apply": every choice of the dialog reaches the running program, then
// every key the user changed is stored (Config_StoredKeys.cpp), one write a
// key, so one failed write loses no other.
#include "monitor/notify/settings/window/Config.h"

#include "monitor/notify/settings/window/ControlText.h"

#include "common/DataFolders.h"
#include "common/HardwareModel.h"
#include "monitor/core/logs/StatusText.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/core/startup/RunPaths.h"
#include "monitor/notify/mail/StoredPassword.h"
#include "monitor/notify/settings/BlockListText.h"
#include "monitor/notify/settings/ModelList.h"
#include "monitor/notify/speech/clsSpeech.h"
#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <cctype>

namespace settingsdialog {

namespace keys = settings::keys;
using platform::ToAnsi;

namespace {

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

void ShowButton(const ConfigWindow& w, const char* key, bool on) {
    if (QAction* button = w.ToolbarButton(key)) button->setVisible(on);
}

void EnableMenu(const ConfigWindow& w, const char* caption, bool on) {
    if (QAction* item = w.MenuItem(caption)) item->setEnabled(on);
}

constexpr const char* kMonitoring = " Monitoring Calls";
constexpr const char* kDisabled = " Monitoring Disabled...";

}  // namespace

bool Config::LineCountAccepted() const {
    const std::string typed = Trimmed(tActiveLines->text());
    if (!AllDigits(typed) || typed.size() > 2 || std::stoi(typed) < 1 || std::stoi(typed) > 96) {
        platform::ShowBox("The number of lines monitored must be a whole number from 1 to 96.",
                          platform::Buttons::OK, platform::Icon::Exclamation, "Number Of Lines Monitored");
        return false;
    }
    return true;
}

void Config::OkButton_Click() {
    if (applying_) return;
    // A line count the program cannot run with is refused before anything
    // changes, so the running state and the stored keys stay alike.
    if (!LineCountAccepted()) return;
    applying_ = true;
    cmdExit->setEnabled(false);
    if (!ModelSelected())
        platform::ShowBox("Please select your CID hardware model from the list.", platform::Buttons::OK,
                          platform::Icon::Exclamation, "Quorvane Preferences");
    bool kindChanged = false;
    ApplyUnit(kindChanged);
    const bool portError = ApplyPort();
    const bool linesChanged = ApplyLineCount();
    ApplyBlocking(kindChanged);
    ApplyModelCommands();
    const bool hadLanRole = window_.Settings().NetServer != 0 || window_.Settings().NetClient;
    ApplyLanRole();
    ApplyLanStart(portError, linesChanged, hadLanRole);
    ApplyPagerAndMail();
    ApplySpeech();
    ApplySchedules();
    // The file's layout is the user's own until a key is written: a hand
    // edited or older file is left as it is by an Apply that changed nothing.
    if (WriteKeys()) DataFolders::TidyIniFile(window_.Settings().IniPath());
    ApplyHistory();
    cmdExit->setEnabled(true);
    ApplyLinePanels(linesChanged);
    ApplyPaths();
    applying_ = false;
}

void Config::ApplyUnit(bool& kindChanged) {
    settings::AppSettings& s = window_.EditSettings();
    s.DrolmAttached = cDrolm_Attached->isChecked();
    if (ModelSelected()) {
        window_.ChangeModel(SelectedModelCode(), SelectedModelText());
    }
    if (RulesOf(window_.Unit().DrolmHardware).blocking && blockingLoaded_)
        m_sToggles = BuildToggles({cBlockPassCalls[0]->isChecked(), cSuppressRing->isChecked()});
    if (ModelSelected() && m_bEthernetSelected != window_.Unit().IsEthernet) {
        kindChanged = true;
        window_.ChangeUnitKind(m_bEthernetSelected);
    }
    EnableMenu(window_, "Initialize &Hardware", s.DrolmAttached);
    EnableMenu(window_, "&Download Stored Calls", s.DrolmAttached);
}

bool Config::ApplyPort() {
    settings::AppSettings& s = window_.EditSettings();
    if (window_.Unit().IsEthernet || !s.DrolmAttached) return false;
    const std::string text = Trimmed(cboPorts->currentText());
    auto noPort = [] {
        platform::ShowBox("You Must Select a Comm Port For The CID Hardware", platform::Buttons::OK,
                          platform::Icon::Exclamation, "Verasco Adapter Settings");
        return true;
    };
    if (text.empty()) return noPort();
    // A busy entry names its port by its leading number; that is the port.
    const int port = std::atoi(text.c_str());
    if (port == s.DrolmPort) return false;
    s.DrolmPort = port;
    if (port <= 0) return noPort();
    if (devices::UnitDriver* serial = window_.SerialDriver()) {
        serial->endc();
        serial->CommPort(port);
    }
    return false;
}

bool Config::ApplyLineCount() {
    const int typed = std::stoi(Trimmed(tActiveLines->text()));
    // The running count, not the one the dialog opened with: a count
    // changed and changed back in one opening is a change again, and its
    // port stays closed until the restart.
    if (typed == window_.Unit().ActiveLines) return false;
    if (devices::UnitDriver* serial = window_.SerialDriver()) serial->stopc();
    window_.StopLineTimer();
    window_.SetLineCount(typed);
    return true;
}

void Config::ApplyBlocking(bool kindChanged) {
    if (blockingLoaded_) window_.SetIgnoreBlockedCalls(cLogBlocked->isChecked());
    auto reinit = [this](devices::UnitDriver& driver) {
        driver.SetIgnoreBlocked(window_.Settings().IgnoreBlockedCalls);
        driver.SetHardware(window_.Unit().DrolmHardware);
        driver.SetExtraInit(m_sToggles);
        driver.InitBox();
    };
    devices::UnitDriver* serial = window_.SerialDriver();
    if (window_.Settings().DrolmAttached && serial && serial->PortOpen()) reinit(*serial);
    if (!kindChanged && window_.Unit().IsEthernet && window_.EthernetDriver()) reinit(*window_.EthernetDriver());
}

void Config::ApplyModelCommands() {
    settings::AppSettings& s = window_.EditSettings();
    const hardware::ModelAbilities& can = hardware::AbilitiesOf(window_.Unit().DrolmHardware);
    if (can.blocking && !can.storedCalls) {
        cDownload->setChecked(false);
        EnableMenu(window_, "&Download Stored Calls", false);
        ShowButton(window_, "InOut", true);
        ShowButton(window_, "Status", true);
        s.UseWhiteList = cBlockPassCalls[1]->isChecked();
    } else if (!can.lineStates) {
        cDownload->setChecked(false);
        ShowButton(window_, "InOut", false);
        ShowButton(window_, "Status", false);
        EnableMenu(window_, "Line &Status Screen", false);
        EnableMenu(window_, "&Download Stored Calls", false);
    } else if (can.blocking) {
        ShowButton(window_, "InOut", true);
        ShowButton(window_, "Status", true);
        s.UseWhiteList = cBlockPassCalls[1]->isChecked();
        EnableMenu(window_, "&Download Stored Calls", true);
        EnableMenu(window_, "Line &Status Screen", true);
    } else {
        EnableMenu(window_, "Line &Status Screen", true);
        ShowButton(window_, "InOut", true);
        ShowButton(window_, "Status", true);
        EnableMenu(window_, "&Download Stored Calls", true);
        if (can.maxLines > 0 && window_.Unit().ActiveLines > can.maxLines) window_.SetLineCount(can.maxLines);
    }
    std::string filter = ToAnsi(txtFilters->text());
    std::erase(filter, ' ');
    s.Filter = filter;
    mainwindow::WindowOptions options = window_.Options();
    options.StackSide = oStackSide[0]->isChecked() ? 0 : 1;
    options.PopToTop = chkPopMain->isChecked();
    s.PopContact = chkPopPhonebook->isChecked();
    window_.SetDebugHardware(chkDebugHardware->isChecked());
    s.DebugNetwork = chkDebugLAN->isChecked();
    s.DebugSMTP = chkDebugSMTP->isChecked();
    s.DebugPaging = chkDebugPager->isChecked();
    if (window_.Controls().pLCD) window_.Controls().pLCD->SetWindowColour(window_.Options().WndColor);
    // The box shows the grid's size when the dialog opened; one that found
    // no grid to read keeps its design text, which is no choice to apply.
    const std::string font = ToAnsi(cmbGridFont->currentText());
    if (AllDigits(font) && font.size() < 4 && window_.Controls().grid1 && Changed("Options", "LineStatusGridFont"))
        window_.Controls().grid1->SetFontSize(std::stoi(font));
    options.AbandonedOutDial = std::stoi(AbandonedOutDialText());
    window_.SetOptions(options);
}

void Config::ApplyLanRole() {
    settings::AppSettings& s = window_.EditSettings();
    const LanRole role = ChosenLanRole();
    m_bServerMode = role.server;
    m_bClientMode = role.client;
    s.NetServer = m_bServerMode ? 1 : 0;
    s.NetClient = m_bClientMode;
    if (cPhonebook->isChecked() != s.SharePhonebook) m_bPhonebookChanged = true;
    s.SharePhonebook = cPhonebook->isChecked();
    if (window_.Unit().IsEthernet && !s.SharePhonebook) window_.SetPhonebookOwner(true);
    s.ShareLogs = cLogs->isChecked();
    const std::string line = DigitsOf(txtFilterLine->text());
    if (chkFilterLine->isChecked() && !line.empty() && line.size() < 4) {
        s.FilterLine = std::stoi(line);
    } else {
        if (chkFilterLine->isChecked()) txtFilterLine->clear();
        s.FilterLine = 0;
    }
    if (s.FilterLine == 0) chkFilterLine->setChecked(false);
}

void Config::ApplyLanStart(bool portError, bool linesChanged, bool hadLanRole) {
    const settings::AppSettings& s = window_.Settings();
    const bool serialPc = !window_.Unit().IsEthernet;
    if (s.NetServer != 0 || s.NetClient) {
        if (serialPc) window_.StartNet();
    } else if (serialPc && hadLanRole) {
        // Only a role given up has peers to take leave of; a PC that had
        // none has no LAN socket to send with.
        window_.SendGoodbye();
    }
    std::string status = kMonitoring;
    // A changed line count stops monitoring until the restart.
    if (linesChanged) status = " Line Monitoring Stopped";
    else if (portError) status = " Com Port Not Selected";
    else if (s.NetServer != 0) status = " Network Server";
    else if (s.NetClient) status = " Network Client";
    // A port closed by an earlier Apply (or one that would not open)
    // captures no call: the status must not say it monitors.
    else if (serialPc && !(window_.SerialDriver() && window_.SerialDriver()->PortOpen())) status = kDisabled;
    modMain::SetStatusText(status);
    window_.SetPanelText(1, status);
}

void Config::ApplyPagerAndMail() {
    settings::AppSettings& s = window_.EditSettings();
    s.NumericService = ToAnsi(tNumService->text());
    s.PauseChar = ToAnsi(tPauseChar->text());
    s.PageSuffix = ToAnsi(tSuffix->text());
    s.ServiceNumber = ToAnsi(tAlphaService->text());
    s.PagerID = ToAnsi(tAlphaPin->text());
    s.CommSettings = ToAnsi(tSettings->text());
    s.Stamp = cStamp->isChecked();
    s.FormatAlpha = cTidyPage->isChecked();
    s.PagerInit = ToAnsi(tInit->text().trimmed().toUpper());
    s.TOIDS = ToAnsi(tTO->text());
    s.SMTPSERVER = ToAnsi(tSMTP->text());
    s.REPLYTO = ToAnsi(tReplyTo->text());
    s.SUBJECT = ToAnsi(tSubject->text());
    s.CCIDS = Trimmed(tCC->text());
    s.CIDisSubject = cSubject->isChecked();
}

void Config::ApplySpeech() {
    // Only what the user changed: the page shows the stored speech, which
    // the speech object also starts from when the main window makes it
    // after a dialog opened early.
    if (notify::clsSpeech* speech = Speech()) {
        if (Changed("Options", "SpeechVoiceName") && cboVoices->currentIndex() >= 0) {
            speech->VoiceName(ToAnsi(cboVoices->currentText()));
            speech->SapiVersion(std::to_string(cboVoices->currentData().toInt()));
            speech->FindVoiceIndex();
        }
        if (Changed("Options", "SpeechSpeed")) speech->Speed(SliderSpeed->value());
        if (Changed("Options", "SpeechVolume")) speech->Volume(SliderVolume->value());
    }
    const std::string repeat = DigitsOf(tRepeat->text());
    window_.SetSpeechRepeat(repeat.empty() || repeat.size() > 4 ? 0 : std::stoi(repeat));
}

std::string Config::StoredPasswordForm() {
    const std::string typed = ToAnsi(tPassword->text());
    std::string error;
    if (const std::optional<std::string> stored = mail::StoredFormOf(typed, MailServerNamed(), &error)) {
        // From now on a password kept without its server, put back into
        // the shared file, is refused.
        if (!typed.empty()) window_.Settings().WriteUser(keys::MailPasswordBound, "1");
        return *stored;
    }
    platform::ShowBox("The e-mail password could not be protected and was not saved.\r\n" + error,
                      platform::Buttons::OK, platform::Icon::Exclamation, "Error Saving Setting");
    return storedPassword_;
}

void Config::ApplyHistory() {
    if (!m_bHistoryChanged) return;
    window_.ReloadCallHistory();
    window_.LcdPastLastRow();
}

void Config::ApplyLinePanels(bool linesChanged) {
    const int lines = window_.Unit().ActiveLines;
    if (lines <= 15 && window_.PanelCount() != lines + 1) window_.ResizeLinePanels(lines);
    // Every changed count says so, 20 lines as well as 6: monitoring has
    // stopped either way.
    if (linesChanged)
        platform::ShowBox("You have to restart Quorvane\rafter changing the number of lines.", platform::Buttons::OK,
                          platform::Icon::Exclamation, "Line Monitoring Stopped");
}

void Config::ApplyPaths() {
    const settings::AppSettings& s = window_.Settings();
    if (m_bPhonebookChanged) {
        window_.StartPhonebook();
        m_bPhonebookChanged = false;
    }
    if (!m_bSharedLogChanged) return;
    const std::string folder = s.ShareLogs ? s.Read(keys::RemoteLog) : DataFolders::DataPath();
    window_.SetCallLogPath(folder + "/calllogs.txt");
    modMain::SetCallLogPath(window_.Files().CallLogPath);
}

}  // namespace settingsdialog
