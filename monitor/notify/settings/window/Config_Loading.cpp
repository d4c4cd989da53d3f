// The values the settings dialog's controls take when it opens, and the
// small handlers of its pages.
#include "monitor/notify/settings/window/Config.h"

#include "common/modDoEvents.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/mail/StoredPassword.h"
#include "monitor/notify/settings/ModelList.h"
#include "monitor/notify/settings/ScheduleText.h"
#include "monitor/notify/settings/window/UpDownButtons.h"
#include "monitor/notify/speech/clsSpeech.h"
#include "platform/AnsiText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdlib>

namespace settingsdialog {

namespace keys = settings::keys;
using platform::FromAnsi;

namespace {

// Sets the settings dialog's controls from the stored settings when it opens, and handles the
// small clicks of its pages. ConnectHandlers wires each control to its handler. Form_Load then
// runs with m_bLoading set: it drops pages whose toolbar buttons are hidden, fills the hardware
// and network controls, shows the dialog, and calls ContinueLoading for the rest before
// RememberLoadedValues records what was loaded. Several loaders call the same handlers a click
// would (fpMessangerPops_Click, fpAutoClose_Click, cSubject_Click), so enabled states match the
// loaded values. fpPagertype_Click and cPageOnly_Click change the running settings at the moment
// of the click.
bool ToolbarShows(const ConfigWindow& window, const std::string& key) {
    const QAction* button = window.ToolbarButton(key);
    return button != nullptr && button->isVisible();
}

// A text key of the settings file read whole, with the dialog's own
// default. The file's reader trims a default's blanks, so a missing key is
// told by a mark no stored text holds.
std::string ReadText(const settings::AppSettings& s, settings::TextKey key, const char* def) {
    // The key is a copy, so changing its default and length leaves the shared key alone. A missing
    // key comes back as "\x01" and yields def, while a stored empty text yields "". kFullLength
    // reads the text whole instead of cut to a length.
    static constexpr char kMissing[] = "\x01";
    key.def = kMissing;
    key.longestAtUse = settings::kFullLength;
    const std::string text = s.Read(key);
    return text == kMissing ? def : text;
}

// Clears an option button, which a group of them does not let a click do.
void ClearOption(QRadioButton* option) {
    // While auto-exclusive is on, Qt will not uncheck the checked button of a group, so it is
    // turned off around setChecked(false) and then restored.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

}  // namespace

// Meant to run once; each call would add another connection, and every handler would then fire
// once per call.
void Config::ConnectHandlers() {
    connect(TabStrip1, &QTabWidget::currentChanged, this, [this] { TabStrip1_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(OKbutton, &QPushButton::clicked, this, [this] { OkButton_Click(); });

    // activated fires only on the user's choice, not when code sets the index.
    connect(ComboDrolm, &QComboBox::activated, this, [this] { ComboDrolm_Click(); });
    // clicked fires only for the user, but the toggled handlers below also run when the loaders
    // set the boxes.
    connect(cDrolm_Attached, &QCheckBox::clicked, this, [this] { cDrolm_Attached_Click(); });
    connect(cServer, &QCheckBox::clicked, this, [this] { cServer_Click(); });
    connect(cPhonebook, &QCheckBox::toggled, this, [this] { cPhonebook_Click(); });
    connect(cLogs, &QCheckBox::toggled, this, [this] { cLogs_Click(); });
    connect(chkFilterLine, &QCheckBox::toggled, this, [this] { chkFilterLine_Click(); });
    connect(cmdProperties, &QPushButton::clicked, this, [this] { cmdProperties_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(cmdPickDB[i], &QPushButton::clicked, this, [this, i] { cmdPickDB_Click(i); });
        // toggled fires for both the button turned off and the one turned on; acting only on true
        // runs the handler once per change.
        connect(oAutoClose[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) oAutoClose_Click(i);
        });
        // Only the user's tick changes the running pager type; loading
        // shows the stored type without writing it.
        connect(fpPagertype[i], &QGroupBox::clicked, this, [this, i] { fpPagertype_Click(i); });
        connect(cBlockPassCalls[i], &QCheckBox::clicked, this, [this, i] { cBlockPassCalls_Click(i); });
        connect(cPrivate[i], &QPushButton::clicked, this, [this, i] { cPrivate_Click(i); });
        connect(cmdBlockRange[i], &QPushButton::clicked, this, [this, i] { cmdBlockRange_Click(i); });
        connect(cmdDemo[i], &QPushButton::clicked, this, [this, i] { cmdDemo_Click(i); });
    }
    connect(cSubject, &QCheckBox::toggled, this, [this] { cSubject_Click(); });
    connect(fpMessangerPops, &QGroupBox::toggled, this, [this] { fpMessangerPops_Click(); });
    connect(fpAutoClose, &QGroupBox::toggled, this, [this] { fpAutoClose_Click(); });
    connect(cPageOnly, &QCheckBox::clicked, this, [this] { cPageOnly_Click(); });
    // textEdited fires only for typing, so the setText in ContinueLoading does not mark the
    // history as changed.
    connect(tHist, &QLineEdit::textEdited, this, [this] { m_bHistoryChanged = true; });

    connect(cGetBlocked, &QPushButton::clicked, this, [this] { cGetBlocked_Click(); });
    connect(cClearBlocked, &QPushButton::clicked, this, [this] { cClearBlocked_Click(); });
    connect(cUpload, &QPushButton::clicked, this, [this] { cUpload_Click(); });
    connect(cClearList, &QPushButton::clicked, this, [this] { cClearList_Click(); });

    connect(cNumMask, &QPushButton::clicked, this, [this] { cNumMask_Click(); });
    connect(cTintIndex, &QPushButton::clicked, this, [this] { cTintIndex_Click(); });
    connect(cmdDefaultColor, &QPushButton::clicked, this, [this] { cmdDefaultColor_Click(); });
    connect(cmdTestSpeech, &QPushButton::clicked, this, [this] { cmdTestSpeech_Click(); });
}

void Config::Form_Load() {
    // Stays set for the whole load, so LoadBlockingPage does not add its tab while the dialog is
    // being filled.
    m_bLoading = true;
    const settings::AppSettings& s = window_.Settings();
    // A gradient at 315 degrees from white to the window colour, which the LCD sample on the
    // Options page draws.
    m_oGradient.Angle(315);
    m_oGradient.Color1(0xFFFFFF);
    m_oGradient.Color2(window_.Options().WndColor);

    // "Extra" is always dropped; Email, Pager and Speech are dropped when their toolbar button is
    // missing or hidden.
    RemoveTab("Extra");
    for (const char* page : {"Email", "Pager", "Speech"})
        if (!ToolbarShows(window_, page)) RemoveTab(page);

    FillModelList();
    // Ports are listed only for serial units; with Ethernet the port list stays empty.
    if (!RunningEthernet()) GetPorts(cboPorts, s.DrolmPort);

    // An Ethernet unit cannot be attached to a port, so that box is cleared and greyed, and client
    // mode is forced on while server mode stays as it was. A nonzero NetServer means server mode.
    if (RunningEthernet()) {
        cDrolm_Attached->setChecked(false);
        cDrolm_Attached->setEnabled(false);
        m_bClientMode = true;
    } else {
        cDrolm_Attached->setEnabled(true);
        cDrolm_Attached->setChecked(s.DrolmAttached);
        m_bServerMode = s.NetServer != 0;
        m_bClientMode = s.NetClient;
    }
    fpClient->setEnabled(m_bClientMode);

    tActiveLines->setText(QString::number(window_.Unit().ActiveLines));
    cBlockPassCalls[1]->setChecked(s.UseWhiteList);
    txtFilters->setText(FromAnsi(s.Filter));

    DrolmOptions();
    EnableTabOptions();
    ClientServerOptions();

    SelectTab("Main");
    m_iCurrentPage = 1;
    // Fixed size: what the pages need, at least the designed size.
    adjustSize();
    // The dialog is never smaller than 469x506: if adjustSize gives 420x530, the fixed size
    // becomes 469x530.
    setFixedSize(size().expandedTo(QSize(469, 506)));
    show();
    modDoEvents::DoEventsIfInput();
    tFocus->setFocus();
    ContinueLoading();
    // Recorded only after every loader has run, so the remembered values are the loaded ones;
    // loaded_ becomes true only then.
    RememberLoadedValues();
    m_bLoading = false;
    loaded_ = true;
}

void Config::ContinueLoading() {
    const settings::AppSettings& s = window_.Settings();
    // Without a LocalIP seam, the caption is shown with no address.
    lblIP->setText(FromAnsi("Network IP Address: " + (seams_.LocalIP ? seams_.LocalIP() : std::string())));
    if (RunningEthernet()) {
        chkDebugLAN->setChecked(false);
        chkDebugLAN->setEnabled(false);
    } else {
        chkDebugLAN->setEnabled(true);
        chkDebugLAN->setChecked(s.DebugNetwork);
    }
    chkDebugHardware->setChecked(s.DebugHardware);
    chkDebugSMTP->setChecked(s.DebugSMTP);
    chkDebugPager->setChecked(s.DebugPaging);
    // What the close box does: without the key it hides the window in the
    // tray, and the page must not offer the other as the state in force.
    (s.ReadFlag(keys::ClickX) ? oClickX[0] : oClickX[1])->setChecked(true);

    // "0" unticks the frame and clears both options, and "7" or "10" ticks it and picks the
    // matching option. Any other value leaves the controls as they were built.
    const std::string abandoned = s.Read(keys::AbandonedOutDial);
    if (abandoned == "0") {
        fpIncomplete->setChecked(false);
        for (QRadioButton* o : oLessThan) ClearOption(o);
    } else if (abandoned == "7" || abandoned == "10") {
        fpIncomplete->setChecked(true);
        oLessThan[abandoned == "7" ? 0 : 1]->setChecked(true);
    }

    chkPopMain->setChecked(s.ReadFlag(keys::PopToTop));
    chkPopBalloon->setChecked(s.ReadFlag(keys::TrayBalloon));
    chkPopPhonebook->setChecked(s.PopContact);
    chkPopTM->setChecked(s.ReadFlag(keys::PopTimeMatters));
    oStackSide[window_.Options().StackSide == 0 ? 0 : 1]->setChecked(true);
    fpMessangerPops->setChecked(s.ReadFlag(keys::PopMessenger));
    // A checkable group emits toggled only when its state changes, so the handler is called
    // directly to set fpAutoClose's enabled state in every case.
    fpMessangerPops_Click();
    // Loaded as stored while messenger pop-ups are off too, greyed: ticking
    // those brings back the closing the file holds, not an empty one.
    fpAutoClose->setChecked(s.ReadFlag(keys::EnableAutoCloseSettings));
    fpAutoClose_Click();
    // A stored 1 picks the option, and the seconds are filled only while the frame is ticked. Both
    // options share one exclusive group, so if both keys are 1 only oAutoClose[1] stays ticked.
    if (s.Read(keys::AutoClosePopUp) == 1) {
        oAutoClose[0]->setChecked(true);
        if (fpAutoClose->isChecked()) ClosePopupTime[0]->setText(QString::number(s.Read(keys::AutoClosePopTime1)));
    }
    if (s.Read(keys::AutoClosePopUpEndCall) == 1) {
        oAutoClose[1]->setChecked(true);
        if (fpAutoClose->isChecked()) ClosePopupTime[1]->setText(QString::number(s.Read(keys::AutoClosePopTime2)));
    }

    cPageOnly->setChecked(s.PageOnlyIf);
    cStamp->setChecked(s.Stamp);
    cTidyPage->setChecked(s.FormatAlpha);
    tNumService->setText(FromAnsi(s.NumericService));
    tInit->setText(FromAnsi(s.PagerInit));
    tAlphaService->setText(FromAnsi(s.ServiceNumber));
    tAlphaPin->setText(FromAnsi(s.PagerID));
    tPauseChar->setText(FromAnsi(s.PauseChar));
    tSuffix->setText(FromAnsi(s.PageSuffix));
    tSettings->setText(FromAnsi(s.CommSettings));

    tHist->setText(QString::number(s.Read(keys::ScrollBack)));
    m_bHistoryChanged = false;
    // With no grid the size is 0, findText returns -1, and the list keeps the "16" set when the
    // page was built.
    const int gridFont = window_.Controls().grid1 ? window_.Controls().grid1->font().pointSize() : 0;
    const int gridEntry = cmbGridFont->findText(QString::number(gridFont));
    if (gridEntry >= 0) cmbGridFont->setCurrentIndex(gridEntry);
    chkStrip9->setChecked(s.ReadFlag(keys::StripPrefix));
    PaintSample();
    FillScheduleLists();
    LoadMailLines();

    // A missing key gives an empty To field but a single space in the other fields.
    tTO->setText(FromAnsi(ReadText(s, keys::TOIDS, "")));
    tReplyTo->setText(FromAnsi(ReadText(s, keys::REPLYTO, " ")));
    tSMTP->setText(FromAnsi(ReadText(s, keys::SMTPSERVER, " ")));
    tSubject->setText(FromAnsi(ReadText(s, keys::SUBJECT, " ")));
    tLogin->setText(FromAnsi(ReadText(s, keys::Login, " ")));
    tCC->setText(FromAnsi(ReadText(s, keys::CCIDS, " ")));
    cSubject->setChecked(s.ReadFlag(keys::CIDisSubject));
    // Called directly because toggled does not fire when the stored value matches the box.
    cSubject_Click();
    frpAuth->setChecked(s.ReadFlag(keys::Authenticate));
    // This must follow the SMTP and login fields above, because MailServerNamed reads them.
    LoadPassword();

    // setChecked does not emit clicked, so loading does not run fpPagertype_Click; a stored -1
    // leaves both frames unticked.
    fpPagertype[0]->setChecked(s.PagerType == 0);
    fpPagertype[1]->setChecked(s.PagerType == 1);
    LoadVoices();
    tRepeat->setText(QString::number(s.SpeechRepeat));
}

void Config::LoadMailLines() {
    const std::string named = window_.Settings().Read(keys::MailOnlyLines);
    LVMailOnly->clear();
    for (int n = 1; n <= window_.Unit().ActiveLines; ++n) {
        auto* item = new QTreeWidgetItem(LVMailOnly, {QString(" Line %1").arg(n)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, MailLineNamed(named, n) ? Qt::Checked : Qt::Unchecked);
    }
}

void Config::LoadPassword() {
    const settings::AppSettings& s = window_.Settings();
    storedPassword_ = ReadText(s, keys::Password, "");
    const mail::PasswordRead read = mail::PasswordFromStored(storedPassword_);
    // A password the settings' server is not the one for is not shown:
    // Apply would bind it to that server. It stays stored until typed again.
    const bool fits = mail::PasswordFits(read, MailServerNamed(), s.Read(keys::MailPasswordBound) == "1");
    // The older-form mark is kept only for a password that is shown.
    passwordOlderForm_ = read.olderForm && fits;
    tPassword->setText(fits ? FromAnsi(read.clear) : QString());
}

mail::PasswordBinding Config::MailServerNamed() const {
    const auto atUse = [](const QLineEdit* field, const settings::TextKey& key) {
        // Each field is cut to its key's longestAtUse, so the binding is built from the text as it
        // would be stored.
        return platform::ToAnsi(field->text()).substr(0, static_cast<std::size_t>(key.longestAtUse));
    };
    return mail::BindingNamed(atUse(tSMTP, keys::SMTPSERVER), atUse(tLogin, keys::Login));
}

void Config::LoadVoices() {
    // From the settings as the speech object takes them, made or not: the
    // main window makes it only at the end of its load, and a dialog opened
    // before then must not show, nor Apply store, no voice and zeros.
    const settings::AppSettings& s = window_.Settings();
    notify::clsSpeech stored;
    stored.SapiVersion(std::to_string(s.Read(keys::SpeechSapiVersion)));
    stored.VoiceName(s.ReadAtLoad(keys::SpeechVoiceName));
    stored.Speed(s.Read(keys::SpeechSpeed));
    stored.Volume(s.Read(keys::SpeechVolume));
    cboVoices->clear();
    stored.FillVoiceList(cboVoices);
    // The voice calls are spoken with, which is the engine's default while
    // none is stored; the list's first voice would only look chosen.
    cboVoices->setCurrentIndex(cboVoices->findText(FromAnsi(stored.VoiceInUse())));
    SliderSpeed->setValue(stored.Speed());
    SliderVolume->setValue(stored.Volume());
}

void Config::cSubject_Click() {
    // Ticking "Use CID As Subject" greys the dialog's own subject line.
    const bool own = !cSubject->isChecked();
    lblSubject->setEnabled(own);
    tSubject->setEnabled(own);
}

void Config::fpMessangerPops_Click() { fpAutoClose->setEnabled(fpMessangerPops->isChecked()); }

void Config::fpAutoClose_Click() {
    if (fpAutoClose->isChecked()) {
        oAutoClose[0]->setEnabled(true);
        // The end-of-call option is offered only when the model's rules include callEnd; a
        // non-numeric model code reads as 0 through atoi.
        oAutoClose[1]->setEnabled(RulesOf(std::atoi(m_sModelCode.c_str())).callEnd);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // With the frame unticked, both options and both second counts are cleared.
        ClearOption(oAutoClose[i]);
        ClosePopupTime[i]->clear();
    }
}

void Config::oAutoClose_Click(int index) {
    if (!fpAutoClose->isChecked()) return;
    // The end-of-call option is unticked again at once when the model cannot report call ends.
    if (index == 1 && !RulesOf(std::atoi(m_sModelCode.c_str())).callEnd) {
        ClearOption(oAutoClose[1]);
        return;
    }
    // Only the chosen row's seconds box, arrows and label stay enabled.
    for (int i = 0; i < 2; ++i) {
        const bool chosen = i == index;
        ClosePopupTime[i]->setEnabled(chosen);
        spin1[i]->setEnabled(chosen);
        lblSecondDelay[i]->setEnabled(chosen);
    }
}

void Config::fpPagertype_Click(int index) {
    settings::AppSettings& s = window_.EditSettings();
    // Ticking one frame unticks the other; setChecked(false) does not emit clicked, so this does
    // not run again. Unticking the ticked frame leaves PagerType at -1, meaning no pager.
    if (fpPagertype[index]->isChecked()) {
        s.PagerType = index;
        fpPagertype[1 - index]->setChecked(false);
    } else {
        s.PagerType = -1;
    }
}

void Config::cPageOnly_Click() { window_.SetPageOnlyIf(cPageOnly->isChecked()); }

void Config::chkFilterLine_Click() {
    // Unticking puts "0" in the line box; ticking leaves its text as it was.
    if (!chkFilterLine->isChecked()) txtFilterLine->setText("0");
}

}  // namespace settingsdialog
