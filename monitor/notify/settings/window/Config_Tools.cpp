// The settings dialog's smaller tools: the alert schedules, the display
// mask, the LCD colour, the speech test and the pop-up demos; and the
// desktop behind its questions.
#include "monitor/notify/settings/window/Config.h"

#include "common/LIB.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/alerts/window/AlertParts.h"
#include "monitor/notify/settings/window/LcdColourSample.h"
#include "monitor/notify/settings/ScheduleText.h"
#include "monitor/notify/speech/clsSpeech.h"
#include "platform/AnsiText.h"
#include "platform/Desktop.h"
#include "platform/LocalAddress.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QSlider>

namespace settingsdialog {

namespace keys = settings::keys;
using platform::FromAnsi;
using platform::ToAnsi;

namespace {

// Fills the three pairs of alert-schedule lists from the edited settings and reads them back into
// it, and handles the dialog's smaller tools: the number display mask, the LCD colour and its
// gradient sample, a speech test and the pop-up demos. Each tool that asks the user something goes
// through a ConfigSeams function and does nothing while that function is empty; UseDesktopDialogs
// fills only the empty ones with Qt and platform dialogs. The mask is stored and used at once, and
// a chosen colour becomes the window's option at once.
constexpr std::int32_t kDefaultLcdColour = 0xC08000;

// Each list is disabled, cleared and refilled with one entry per slot, and stays disabled until
// FillScheduleLists enables all six once every pair is filled.
void FillPair(const std::array<QComboBox*, 2>& pair, int startSlot, int endSlot) {
    for (QComboBox* list : pair) {
        list->setEnabled(false);
        list->clear();
        for (int slot = 0; slot < kSlotsPerDay; ++slot) list->addItem(FromAnsi(SlotEntryText(slot)));
    }
    // A stored slot no entry shows (a hand-edited file) shows as midnight,
    // which Apply then stores.
    pair[0]->setCurrentIndex(settings::ValidSlot(startSlot));
    pair[1]->setCurrentIndex(settings::ValidSlot(endSlot));
}

// Both indexes are clamped to a valid slot before use, and the end text is built from the start
// slot as well as the end slot.
void TakePair(const std::array<QComboBox*, 2>& pair, int& startSlot, int& endSlot, std::string& start,
              std::string& end) {
    startSlot = settings::ValidSlot(pair[0]->currentIndex());
    endSlot = settings::ValidSlot(pair[1]->currentIndex());
    start = settings::SlotText(startSlot);
    end = settings::EndSlotText(startSlot, endSlot);
}

// The int holds red in its low byte, green in the next and blue in the third: 0x0000FF gives red
// 255, green 0, blue 0, and FromQColor turns that back into 0x0000FF. Any top byte is ignored.
QColor ToQColor(std::int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
std::int32_t FromQColor(const QColor& c) { return c.red() + (c.green() << 8) + (c.blue() << 16); }

}  // namespace

void Config::FillScheduleLists() {
    const settings::AlertSchedule& a = window_.EditSettings().Schedule;
    FillPair(lPageStart, a.PageStartSlot, a.PageEndSlot);
    FillPair(lSpeechStart, a.SpeechStartSlot, a.SpeechEndSlot);
    FillPair(lMailStart, a.MailStartSlot, a.MailEndSlot);
    // Runs only after all three pairs are filled and positioned.
    for (const auto* pair : {&lPageStart, &lSpeechStart, &lMailStart})
        for (QComboBox* list : *pair) list->setEnabled(true);
}

void Config::ApplySchedules() {
    settings::AlertSchedule& a = window_.EditSettings().Schedule;
    TakePair(lSpeechStart, a.SpeechStartSlot, a.SpeechEndSlot, a.SpeechStart, a.SpeechEnd);
    TakePair(lPageStart, a.PageStartSlot, a.PageEndSlot, a.PageStart, a.PageEnd);
    TakePair(lMailStart, a.MailStartSlot, a.MailEndSlot, a.MailStart, a.MailEnd);
}

void Config::cNumMask_Click() {
    // Without an input-box seam the button does nothing.
    if (!seams_.InputBox) return;
    settings::AppSettings& s = window_.EditSettings();
    const std::string prompt =
        "(1)  Determine the maximum number of digits that calls within your country can have.\r\r"
        "(2)  Enter in the text box an @ for each digit you wish to display. Valid separaters are dashes, brackets "
        "and spaces. \r\rExample: (@@@) @@@-@@@@ \r\rIf you do not want to use a format then enter as many @ as "
        "needed to represent the length of the longest number used in your region. Do not include the country code "
        "in the format. \r";
    const std::optional<std::string> answer =
        seams_.InputBox(this, prompt, "Define Telephone Number Formats", s.Mask, QPoint());
    // A cancelled or empty answer, or one that is only spaces after trimming, leaves the mask as
    // it was.
    if (!answer || answer->empty()) return;
    const std::string mask = ToAnsi(FromAnsi(*answer).trimmed());
    if (mask.empty()) return;
    // The mask is written as a user key and set for display right away, without waiting for Apply.
    s.Mask = mask;
    s.WriteUser(keys::Mask, mask);
    LIB::SetDisplayMask(mask);
}

// The sample is a gradient from white to the window's current LCD colour; update() schedules the
// repaint.
void Config::PaintSample() {
    m_oGradient.Angle(315);
    m_oGradient.Color1(0xFFFFFF);
    m_oGradient.Color2(window_.Options().WndColor);
    pLCDTint->update();
}

// The colour is the window's at once: the sample shows it, and Apply
// paints the LCD view with it.
void Config::UseLcdColour(std::int32_t colour) {
    // Options are copied, changed and set back as a whole.
    mainwindow::WindowOptions options = window_.Options();
    options.WndColor = colour;
    window_.SetOptions(options);
    PaintSample();
}

void Config::cTintIndex_Click() {
    if (!seams_.ChooseColour) return;
    const std::optional<std::int32_t> chosen = seams_.ChooseColour(this, window_.Options().WndColor);
    if (!chosen) return;
    UseLcdColour(*chosen);
}

void Config::cmdDefaultColor_Click() {
    UseLcdColour(kDefaultLcdColour);
}

notify::clsSpeech* Config::Speech() {
    notify::AlertParts* alerts = window_.Alerts();
    return alerts ? alerts->SpeechEngine() : nullptr;
}

void Config::cmdTestSpeech_Click() {
    notify::AlertParts* alerts = window_.Alerts();
    notify::clsSpeech* speech = Speech();
    // Needs the alert parts, a speech engine and ready sound output, or nothing is spoken.
    if (!alerts || !speech || !alerts->SoundOutputReady()) return;
    const std::string name = speech->VoiceName();
    const std::string kind = speech->SapiVersion();
    const int rate = speech->Speed();
    const int volume = speech->Volume();
    // With no voice chosen in the list, the engine keeps its own voice but still takes the
    // dialog's speed and volume.
    if (cboVoices->currentIndex() >= 0) {
        speech->VoiceName(ToAnsi(cboVoices->currentText()));
        speech->SapiVersion(std::to_string(cboVoices->currentData().toInt()));
    }
    // The voice index is looked up again after each change of voice and kind, so the restore below
    // returns the engine to the voice it had before the test.
    speech->FindVoiceIndex();
    speech->Speed(SliderSpeed->value());
    speech->Volume(SliderVolume->value());
    alerts->SpeakTest();
    speech->VoiceName(name);
    speech->SapiVersion(kind);
    speech->FindVoiceIndex();
    speech->Speed(rate);
    speech->Volume(volume);
}

void Config::cmdDemo_Click(int index) {
    if (index == 0) {
        // Index 0 shows a tray balloon, and only when a tray exists; any other index shows the
        // demo pop-up.
        if (window_.Controls().Tray) window_.Controls().Tray->ShowBalloon("Incoming Call...", "Test Call\r\n(555) 123-4567\r\nLine 1");
        return;
    }
    notify::AlertParts* alerts = window_.Alerts();
    if (!alerts) return;
    // The QPointer becomes null if that window closes meanwhile; focus goes back to it unless it
    // was this dialog.
    QPointer<QWidget> before = QApplication::activeWindow();
    alerts->ShowDemoPopup();
    if (before && before != this) before->activateWindow();
}

// Leaves any seam that is already set, so a caller can install its own first.
void UseDesktopDialogs(ConfigSeams& seams) {
    if (!seams.LocalIP)
        seams.LocalIP = platform::LocalIPv4Address;
    if (!seams.InputBox)
        seams.InputBox = [](QWidget* owner, const std::string& prompt, const std::string& title,
                            const std::string& answer, QPoint at) -> std::optional<std::string> {
            const std::optional<QString> typed =
                mainwindow::AskText(owner, FromAnsi(title), FromAnsi(prompt), FromAnsi(answer), at);
            if (!typed) return std::nullopt;
            return ToAnsi(*typed);
        };
    if (!seams.ChooseColour)
        seams.ChooseColour = [](QWidget* owner, std::int32_t start) -> std::optional<std::int32_t> {
            const QColor c = QColorDialog::getColor(ToQColor(start), owner);
            if (!c.isValid()) return std::nullopt;
            return FromQColor(c);
        };
    if (!seams.BrowseFolder)
        seams.BrowseFolder = [](QWidget* owner, const std::string& title,
                                const std::string& start) -> std::optional<std::string> {
            const QString folder =
                QFileDialog::getExistingDirectory(owner, FromAnsi(title), QFile::decodeName(start.c_str()));
            // A cancelled folder dialog returns an empty string, which becomes no answer; folder
            // names go through QFile's local file-name encoding both ways.
            if (folder.isEmpty()) return std::nullopt;
            return QFile::encodeName(folder).toStdString();
        };
    if (!seams.OpenInEditor) seams.OpenInEditor = platform::OpenFile;
}

}  // namespace settingsdialog
