// The Main and LAN pages' rules: which unit model, whether it hangs on this
// PC's serial port and on which, and this PC's role in the LAN sharing.
#include "monitor/notify/settings/window/Config.h"

#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/settings/BlockListText.h"
#include "monitor/notify/settings/ModelList.h"
#include "monitor/notify/settings/SerialPortList.h"
#include "platform/AnsiText.h"
#include "platform/DevicePortProbe.h"
#include "platform/MessageBoxes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace settingsdialog {

namespace keys = settings::keys;
using platform::FromAnsi;
using platform::ToAnsi;

// The running unit's Ethernet flag, not the combo's choice. EnableTabOptions falls back to it when
// no entry is selected.
bool Config::RunningEthernet() const { return window_.Unit().IsEthernet; }

// currentIndex is -1 when FillModelList found no entry for the running model, so each use of the
// selection checks this first.
bool Config::ModelSelected() const { return ComboDrolm->currentIndex() >= 0; }

// The code FillModelList stored as the item's data, or 0 when nothing is selected.
int Config::SelectedModelCode() const { return ModelSelected() ? ComboDrolm->currentData().toInt() : 0; }

std::string Config::SelectedModelText() const { return ToAnsi(ComboDrolm->currentText()); }

// Clearing first keeps a second call from doubling the entries. The selection is the entry
// RunningModelEntry picks for the running hardware code and its Ethernet flag.
void Config::FillModelList() {
    ComboDrolm->clear();
    for (const ModelEntry& entry : ModelEntries()) ComboDrolm->addItem(entry.text, entry.code);
    ComboDrolm->setCurrentIndex(RunningModelEntry(window_.Unit().DrolmHardware, RunningEthernet()));
}

// A port probe set in the seams replaces the device probe. held names the port this program's
// serial driver has open, and is 0 when there is no serial driver or its port is closed.
// PortEntries takes it into account when it builds the list.
void Config::GetPorts(QComboBox* CmboPort, int CurrentSetting) {
    platform::DevicePortProbe devices;
    platform::PortProbe& probe = seams_.Ports ? *seams_.Ports : devices;
    const devices::UnitDriver* serial = window_.SerialDriver();
    const int held = serial && serial->PortOpen() ? window_.Settings().DrolmPort : 0;
    const std::vector<std::string> entries = PortEntries(probe, held);
    CmboPort->clear();
    for (const std::string& entry : entries) CmboPort->addItem(FromAnsi(entry));
    // The entry that matches the stored port setting is preselected.
    CmboPort->setCurrentIndex(PortEntryToSelect(entries, CurrentSetting));
}

// Enables the serial-attachment controls from the Attached box and the running hardware code. With
// no model selected it shows the warning and then still sets the rest of the page.
void Config::DrolmOptions() {
    if (ModelSelected()) {
        m_sModelCode = std::to_string(SelectedModelCode());
        cmdProperties->setVisible(RulesOf(SelectedModelCode()).properties);
    } else {
        platform::ShowBox("You must select a hardware model from the droplist", platform::Buttons::OK,
                          platform::Icon::Exclamation, window_.Settings().AppTitle());
    }
    const int running = window_.Unit().DrolmHardware;
    const bool ethernetEntry = IsEthernetEntry(SelectedModelText());
    // Not attached: server mode is switched off and locked, the port list is locked, and the
    // client-side filter line is offered.
    if (!cDrolm_Attached->isChecked()) {
        cServer->setChecked(false);
        cServer->setEnabled(false);
        fpServer->setTitle("Serial Port Models Only (Drolm Not Attached)");
        cDownload->setEnabled(false);
        cboPorts->setEnabled(false);
        chkFilterLine->setEnabled(true);
        txtFilterLine->setEnabled(true);
        lblOnly->setEnabled(true);
        lblPorts->setEnabled(false);
        Label3->setEnabled(RunningEthernet() && ethernetEntry);
    } else {
        // Download is offered only when the running hardware code is 3 or below, or is 7.
        cDownload->setEnabled(running <= 3 || running == 7);
        cboPorts->setEnabled(true);
        cServer->setEnabled(true);
        cServer->setChecked(m_bServerMode);
        fpServer->setTitle("Serial Port Models Only (Drolm Attached)");
        txtFilterLine->setEnabled(false);
        lblOnly->setEnabled(false);
        lblPorts->setEnabled(true);
        Label3->setEnabled(false);
    }
    // The stored download and erase flags are reloaded only for running code below 4 or 7, and
    // only when the selected entry is an Ethernet one.
    if ((running < 4 || running == 7) && ethernetEntry) {
        const settings::AppSettings& s = window_.Settings();
        cDownload->setChecked(s.ReadFlag(keys::DownLoad));
        cEraseMem->setChecked(s.ReadFlag(keys::EraseMemory));
    }
}

void Config::EnableTabOptions() {
    const settings::AppSettings& s = window_.Settings();
    // No entry selected (model 7, which no entry names, or a model the list
    // lacks): the pages still show the running unit's settings, so an
    // untouched Apply gives back what is stored instead of blank boxes.
    const bool selected = ModelSelected();
    m_bEthernetSelected = selected ? IsEthernetEntry(SelectedModelText()) : RunningEthernet();
    // An Ethernet unit is never on a serial port, so the attachment box is unchecked and locked.
    cDrolm_Attached->setEnabled(!m_bEthernetSelected);
    fpServer->setEnabled(!m_bEthernetSelected);
    if (m_bEthernetSelected) cDrolm_Attached->setChecked(false);
    // Properties stays usable for an Ethernet unit, or for a serial unit whose attachment box is
    // both checked and enabled.
    cmdProperties->setEnabled(m_bEthernetSelected || (cDrolm_Attached->isChecked() && cDrolm_Attached->isEnabled()));
    fpClient->setEnabled(m_bClientMode);
    const int code = selected ? SelectedModelCode() : window_.Unit().DrolmHardware;
    m_sModelCode = std::to_string(code);
    Label3->setEnabled(m_bEthernetSelected);
    if (m_bEthernetSelected) {
        chkDebugLAN->setChecked(false);
        chkDebugLAN->setEnabled(false);
    } else {
        chkDebugLAN->setEnabled(true);
        chkDebugLAN->setChecked(s.DebugNetwork);
    }
    // The LAN tab is inserted only when it is absent, so repeated calls keep a single LAN tab.
    if (!HasTab("LAN")) InsertTab(2, 2);
    const ModelRules rules = RulesOf(code);
    // Models without blocking lose the Blocking page, and the main window's "Add To &Block List"
    // menu item is disabled when it exists.
    if (rules.blocking) {
        LoadBlockingPage();
    } else {
        RemoveTab("Blocking");
        if (QAction* item = window_.MenuItem("Add To &Block List")) item->setEnabled(false);
    }
    if (!rules.blocking || rules.downloadAndErase) {
        cDownload->setChecked(s.ReadFlag(keys::DownLoad));
        cEraseMem->setChecked(s.ReadFlag(keys::EraseMemory));
    }
    if (rules.downloadAndErase) {
        cDownload->setEnabled(true);
        cEraseMem->setEnabled(true);
    } else if (code >= 4 && code <= 6) {
        for (QCheckBox* box : {cDownload, cEraseMem}) {
            box->setEnabled(false);
            box->setChecked(false);
        }
    }
}

void Config::ClientServerOptions() {
    const settings::AppSettings& s = window_.Settings();
    // Client mode holds whenever the selected unit is Ethernet or is not attached. Client mode
    // loads the sharing controls from the stored settings, and server mode clears and locks them.
    m_bClientMode = m_bEthernetSelected || !cDrolm_Attached->isChecked();
    if (m_bClientMode) {
        m_bServerMode = false;
        cDrolm_Attached->setChecked(false);
        cServer->setChecked(false);
        chkFilterLine->setEnabled(true);
        // A stored FilterLine of 0 shows an empty box rather than "0". The box is checked only for
        // 1 or more.
        txtFilterLine->setText(window_.Settings().FilterLine == 0 ? QString()
                                                                 : QString::number(window_.Settings().FilterLine));
        if (s.FilterLine >= 1) chkFilterLine->setChecked(true);
        cPhonebook->setEnabled(true);
        cPhonebook->setChecked(s.SharePhonebook);
        cLogs->setEnabled(true);
        cLogs->setChecked(s.ShareLogs);
        // A box that kept its state ran no handler: show its folder anyway.
        ShowSharedFolder(0);
        ShowSharedFolder(1);
    } else {
        for (QPushButton* b : cmdPickDB) b->setEnabled(false);
        for (QCheckBox* box : {cPhonebook, cLogs, chkFilterLine}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
        txtFilterLine->clear();
        // m_bServerMode is only ever set here. Clearing it is left to cServer_Click.
        if (cServer->isChecked()) m_bServerMode = true;
    }
    fpClient->setEnabled(m_bClientMode);
}

void Config::ComboDrolm_Click() {
    // m_bLoading makes the handler do nothing while the dialog fills its controls. The order of
    // the calls matters: EnableTabOptions sets m_bEthernetSelected, which ClientServerOptions
    // reads.
    if (m_bLoading) return;
    DrolmOptions();
    EnableTabOptions();
    ClientServerOptions();
}

void Config::cDrolm_Attached_Click() {
    if (m_bLoading) return;
    // Client mode is first set opposite to the Attached box, and DrolmOptions and the Properties
    // test below read it.
    m_bClientMode = !cDrolm_Attached->isChecked();
    DrolmOptions();
    // The port list is refreshed only while the box is enabled, which means the selected unit is
    // not Ethernet.
    if (cDrolm_Attached->isEnabled()) GetPorts(cboPorts, window_.Settings().DrolmPort);
    ClientServerOptions();
    // Properties is enabled when the selected entry's text contains " Ethernet", or when the unit
    // is attached.
    cmdProperties->setEnabled(SelectedModelText().find(" Ethernet") != std::string::npos || !m_bClientMode);
}

void Config::cServer_Click() {
    if (m_bLoading) return;
    // Checking Server forces client mode off. ClientServerOptions runs before DrolmOptions, so
    // DrolmOptions restores cServer from the updated m_bServerMode.
    if (cServer->isChecked()) {
        m_bServerMode = true;
        m_bClientMode = false;
    } else {
        m_bServerMode = false;
    }
    ClientServerOptions();
    DrolmOptions();
}

void Config::ShowSharedFolder(int index) {
    // Index 0 is the phonebook and 1 is the logs. The stored folder is shown only while its box is
    // checked, decoded from the local 8-bit path form.
    const bool on = (index == 0 ? cPhonebook : cLogs)->isChecked();
    cmdPickDB[index]->setEnabled(on);
    const settings::UserKey& key = index == 0 ? keys::RemotePhoneBook : keys::RemoteLog;
    lblOldPath[index]->setText(on ? QFile::decodeName(window_.Settings().Read(key).c_str()) : QString());
}

void Config::cPhonebook_Click() { ShowSharedFolder(0); }

void Config::cLogs_Click() {
    ShowSharedFolder(1);
    m_bSharedLogChanged = true;
}

void Config::cmdPickDB_Click(int index) {
    const settings::AppSettings& s = window_.Settings();
    // The old log folder is read before anything is written, so a change of folder can be detected
    // afterwards.
    const std::string oldLog = s.Read(keys::RemoteLog);
    const settings::UserKey& key = index == 0 ? keys::RemotePhoneBook : keys::RemoteLog;
    std::optional<std::string> folder;
    if (seams_.BrowseFolder)
        folder = seams_.BrowseFolder(this, "Select an Quorvane Verasco Folder From Your Network Shared Folders",
                                     s.Read(key));
    // Without a browser seam, or when the chosen folder is empty or cancelled, the label is
    // cleared and nothing is stored.
    if (!folder || folder->empty()) {
        lblOldPath[index]->clear();
        return;
    }
    s.WriteUser(key, *folder);
    lblOldPath[index]->setText(QFile::decodeName(folder->c_str()));
    // The phonebook counts as changed when folder + "/contacts.dat" differs from the path in use.
    // For example, folder "/mnt/share" is compared with "/mnt/share/contacts.dat".
    if (index == 0 && window_.Files().PhonebookPath != *folder + "/contacts.dat") m_bPhonebookChanged = true;
    if (index == 1 && *folder != oldLog) m_bSharedLogChanged = true;
}

void Config::cmdProperties_Click(bool fromKey) {
    devices::UnitDriver* driver = window_.Driver();
    if (!driver) return;
    // fromKey lets a keyboard request through even while a serial unit is not attached. Without a
    // driver nothing happens.
    if (RunningEthernet() || fromKey || cDrolm_Attached->isChecked()) driver->GetProperties(true);
}

}  // namespace settingsdialog
