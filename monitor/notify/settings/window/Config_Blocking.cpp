// The Blocking page: the 4/8-line units' own list of callers (read,
// cleared and filled over the unit's serial port or the LAN), the unit's
// toggles, the pass-list switches and the ranges of "block.txt".
#include "monitor/notify/settings/window/Config.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "common/Utf8Text.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/settings/BlockListText.h"
#include "platform/AnsiText.h"
#include "platform/AppendFile.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>

namespace settingsdialog {

namespace keys = settings::keys;
using platform::FromAnsi;
using platform::ToAnsi;

namespace {

// Runs the Blocking tab of the settings dialog. It loads the unit's toggles and the two pass-list
// boxes, and keeps those boxes from both being ticked. It greys the unit-list controls while the
// phonebook is the pass list. The View, Clear and Send buttons use the unit's IsEthernet flag to
// choose their path: LAN units get "^^Id-" commands through the Ethernet driver, while serial
// units get single characters after SerialPortReady has checked the port. The list box is turned
// into CR LF text before it is uploaded or returned by BlockListText. Range entries are appended
// to block.txt in the data folder or opened there in an editor.
constexpr int kViewMemoryWaitMs = 3000;
// Used as the pause after each serial character and after each LAN datagram of an upload.
constexpr int kUploadPauseMs = 60;

// The list box's text with its lines ended by CR LF, as the unit's list is
// kept and sent.
std::string ListText(const QPlainTextEdit* box) {
    // Each LF gets a CR put before it and each CR in the source is dropped, so line ends are never
    // doubled: "a\r\nb" and "a\nb" both give "a\r\nb", and a lone CR vanishes.
    std::string text = ToAnsi(box->toPlainText());
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        if (c != '\r') crlf += c;
    }
    return crlf;
}

void EnableBlockCommand(const ConfigWindow& w, bool on) {
    // Found by caption; if the main window has no such item, nothing changes.
    if (QAction* item = w.MenuItem("Add To &Block List")) item->setEnabled(on);
}

bool OpenPortError() {
    // The answer to the OK/Cancel box is ignored, and returning false lets SerialPortReady return
    // this call directly.
    platform::ShowBox("Com Port Not Open or Not Configured", platform::Buttons::OKCancel, platform::Icon::None,
                      "Open Port Error");
    return false;
}

}  // namespace

void Config::LoadBlockingPage() {
    // The tab is added only outside Form_Load (m_bLoading) and only once; its tab data 8 matches
    // the page held in frcontainer[8].
    if (!m_bLoading && !HasTab("Blocking")) {
        const int index = TabStrip1->addTab(frcontainer[8], "Blocking");
        TabStrip1->tabBar()->setTabData(index, 8);
    }
    blockingLoaded_ = true;
    m_sToggles = window_.Settings().Read(keys::DrolmToggles);
    const ToggleBoxes boxes = ReadToggles(m_sToggles);
    cSuppressRing->setEnabled(true);
    cSuppressRing->setChecked(boxes.suppressRing);
    // A set pass-list toggle ticks the hardware box, but a cleared one leaves the box as it was.
    if (boxes.passList) cBlockPassCalls[0]->setChecked(true);
    cLogBlocked->setChecked(window_.Settings().IgnoreBlockedCalls);
    cLogBlocked->setEnabled(true);
    // With the phonebook as pass list, box 1 is ticked and the unit-list controls are greyed,
    // since the unit's own list is then not in use.
    if (window_.Settings().UseWhiteList) {
        cBlockPassCalls[1]->setChecked(true);
        EnableBlocking(false);
    } else {
        EnableBlocking(true);
    }
}

// The unit-list controls and the main window's "Add To &Block List".
void Config::EnableBlocking(bool enable) {
    EnableBlockCommand(window_, enable);
    for (QWidget* w : std::initializer_list<QWidget*>{cClearList, cGetBlocked, cClearBlocked, cUpload, tBlocked})
        w->setEnabled(enable);
    // Enabling also turns the Private and Out Of Area buttons back on; disabling leaves them as
    // they are, so callers that need them off clear them themselves.
    if (enable)
        for (QPushButton* b : cPrivate) b->setEnabled(true);
}

// Ticking box 0 unticks box 1 and enables the unit controls, while unticking box 0 does nothing.
// Ticking box 1 unticks box 0 and greys the unit controls and cPrivate; unticking it enables them
// again. setChecked here does not emit clicked, so these changes do not call this handler again.
void Config::cBlockPassCalls_Click(int index) {
    const bool ticked = cBlockPassCalls[index]->isChecked();
    if (index == 0) {
        if (!ticked) return;
        cBlockPassCalls[1]->setChecked(false);
        cSuppressRing->setEnabled(true);
        EnableBlocking(true);
        for (QPushButton* b : cPrivate) b->setEnabled(true);
        return;
    }
    if (ticked) {
        cBlockPassCalls[0]->setChecked(false);
        EnableBlocking(false);
        for (QPushButton* b : cPrivate) b->setEnabled(false);
    } else {
        cSuppressRing->setEnabled(true);
        EnableBlocking(true);
    }
}

bool Config::SerialPortReady() {
    devices::UnitDriver* serial = window_.SerialDriver();
    // True only when a serial driver exists and its port is open; otherwise the error box is shown
    // and false is returned.
    return serial && serial->PortOpen() ? true : OpenPortError();
}

void Config::SendToSerialUnit(const std::string& text, int msAfterEach) {
    // The caller must have a serial driver, as SerialPortReady ensures. The port is checked before
    // each character, so a port that closes midway stops the output but not the pauses: 100
    // characters at 60 ms still take about 6 seconds.
    devices::UnitDriver* serial = window_.SerialDriver();
    for (char c : text) {
        if (serial->PortOpen()) serial->SendUnitCommand(std::string(1, c));
        // The unit takes one character at a time; the wait is the unit's.
        if (msAfterEach > 0) QThread::msleep(static_cast<unsigned long>(msAfterEach));
    }
}

void Config::cGetBlocked_Click() {
    // The guard and the greyed button keep a second click during the 3000 ms wait from sending a
    // second request.
    if (viewingMemory_) return;
    viewingMemory_ = true;
    cGetBlocked->setEnabled(false);
    // The box is emptied before the request, so an answer is not mixed with what was typed.
    tBlocked->clear();
    if (window_.Unit().IsEthernet) {
        if (devices::UnitDriver* unit = window_.EthernetDriver()) {
            unit->SetGettingBlocks(true);
            unit->Send("^^Id-J");
            // The answer arrives as socket events during the wait.
            LIB::Pause(kViewMemoryWaitMs);
            unit->SetGettingBlocks(false);
        }
    } else if (SerialPortReady()) {
        window_.SerialDriver()->SetGettingBlocks(true);
        SendToSerialUnit("J", 0);
    }
    cGetBlocked->setEnabled(true);
    viewingMemory_ = false;
}

void Config::cClearBlocked_Click() {
    // Clearing asks no confirmation: LAN units get "^^Id-Q" and serial units a single "Q".
    if (window_.Unit().IsEthernet) {
        if (window_.EthernetDriver()) window_.EthernetDriver()->Send("^^Id-Q");
    } else if (SerialPortReady()) {
        SendToSerialUnit("Q", 0);
    }
}

void Config::cUpload_Click() {
    const std::string list = ListText(tBlocked);
    // A list holding only blanks puts a notice in the box instead of sending anything.
    if (OnlyBlanks(list)) {
        tBlocked->setPlainText("No Data To Upload");
        return;
    }
    const std::string question =
        "If you upload more than 40 numbers to the box you willget unpredictable behaviour when the phone rings\r\n"
        "It is recomended you use the phonebook for large number lists\r\n\r\n"
        "Do not re-upload existing numbers.\r\n\r\n"
        "If you are viewing the memory contents and also want\r\nto add more numbers to the list, then clear the list "
        "or\r\nclear the memory before adding new numbers to avoid\r\nsaving duplicate numbers.\r\n\r\n"
        "If you are just adding numbers to the empty input\r\nbox you do not need to clear the memory first.\r\n\r\n"
        "Please wait a few seconds after clearing memory\r\nbefore uploading your list to the CID box.\r\n\r\n"
        "                  Do you want to proceed?\r\n      Click No if you have to clear memory first\r\n";
    // Any answer but Yes stops here, before the box or the unit is touched.
    if (platform::ShowBox(question, platform::Buttons::YesNo, platform::Icon::None,
                          "Uploading Numbers to Whozz Calling Box") != platform::Answer::Yes)
        return;
    tBlocked->setPlainText("Uploading List");
    // The repaint draws the notice now, because the upload loops below do not return to the event
    // loop until they finish.
    tBlocked->repaint();
    if (window_.Unit().IsEthernet) {
        if (devices::UnitDriver* unit = window_.EthernetDriver()) {
            // Each datagram is followed by a 60 ms pause.
            for (const std::string& datagram : EthernetUploadDatagrams(list)) {
                unit->Send(datagram);
                LIB::Pause(kUploadPauseMs);
            }
        }
    } else {
        if (!SerialPortReady()) return;
        SendToSerialUnit(SerialUploadText(list), kUploadPauseMs);
    }
    tBlocked->setPlainText("Finished");
    tBlocked->repaint();
}

void Config::cPrivate_Click(int index) {
    // The entry always goes at the end, on its own line, wherever the cursor was.
    tBlocked->moveCursor(QTextCursor::End);
    tBlocked->insertPlainText(index == 0 ? "Private\n" : "Out Of Area\n");
}

void Config::cClearList_Click() { tBlocked->clear(); }

void Config::cmdBlockRange_Click(int index) {
    const std::string path = DataFolders::DataPath() + "/block.txt";
    // Index 1 is the Edit button and index 0 is Add Numbers, as BuildBlockingPage sets them.
    if (index == 1) {
        if (!platform::folders::FileExists(path)) {
            platform::ShowBox("No Entries Exist Yet", platform::Buttons::OK, platform::Icon::Information,
                              "Block.txt not found");
        } else if (seams_.OpenInEditor) {
            // A desktop without an editor for text files says nothing
            // itself, and its opener tells only later that none took it.
            const auto notOpened = [path] {
                platform::ShowBox("The block list could not be opened in an editor:\r\n" + utf8text::Utf8ToAnsi(path),
                                  platform::Buttons::OK, platform::Icon::Exclamation, "Block Entire Number Range");
            };
            // A false return means the editor failed at once; the callback covers a later failure,
            // so both show the same message.
            if (!seams_.OpenInEditor(path, notOpened)) notOpened();
        }
        return;
    }
    // Without an input-box seam, Add Numbers does nothing.
    if (!seams_.InputBox) return;
    const std::string prompt =
        "Use only if you need to block a range of numbers such as all the numbers between 555-123-4567 and "
        "555-123-9999.\r\n\r\nEnter the low and high numbers without parenthesis and separate them with a "
        "comma.\r\n\r\nA sample entry will look like 8880000000,8889999999\r\n\r\nThis will be saved in Block.txt "
        "in the Data and Logs folder";
    const QRect frame = frameGeometry();
    // The input box sits a quarter of the width and a third of the height into the dialog: a
    // 469x506 frame at (100,100) puts it at (217,268).
    const QPoint at = frame.topLeft() + QPoint(frame.width() / 4, frame.height() / 3);
    const std::optional<std::string> answer = seams_.InputBox(this, prompt, "Add Number Range To Block List", "", at);
    // A cancelled input or an empty answer adds nothing.
    if (!answer || answer->empty()) return;
    // No value comes back when the answer is not accepted, and then the format hint is shown.
    const std::optional<std::string> line = BlockRangeLine(*answer);
    if (!line) {
        platform::ShowBox("Enter one number, or a low and a high number separated by a comma, using digits only.",
                          platform::Buttons::OK, platform::Icon::Exclamation, "Add Number Range To Block List");
        return;
    }
    // The line is appended with CR LF; a nonzero result means the write failed.
    if (platform::AppendWhole(path, *line + "\r\n") != 0)
        platform::ShowBox("The range could not be added to " + path + ".", platform::Buttons::OK,
                          platform::Icon::Exclamation, "Add Number Range To Block List");
}

// Takes ANSI text; BlockListText gives the box's text back in CR LF form.
void Config::SetBlockListText(const std::string& text) { tBlocked->setPlainText(FromAnsi(text)); }

std::string Config::BlockListText() const { return ListText(tBlocked); }

}  // namespace settingsdialog
