#pragma once
// The settings dialog: the one editor of the monitor's configuration. A
// modeless dialog of pages (Main, LAN, Options, Popups, Email, Pager,
// Speech, Blocking); "&Apply" applies everything to the running program and
// stores it key by key, "&Exit" (and Esc) closes it without storing. One
// instance at a time; the main window stays usable while it is open.
// Member functions live in files by concern: Config.cpp (making, tabs,
// help, keys, closing), Config_Pages.cpp (the controls of each page),
// Config_Loading.cpp (the values the controls take when it opens and their
// small handlers), Config_UnitRules.cpp (model, port and LAN role),
// Config_Apply.cpp, Config_StoredKeys.cpp (which keys Apply stores),
// Config_Blocking.cpp and Config_Tools.cpp (schedules, mask, colour, speech
// test, demos).
#include "monitor/mainwindow/clsGradient.h"
#include "monitor/notify/settings/window/ConfigSeams.h"
#include "monitor/notify/settings/window/ConfigWindow.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTreeWidget;

namespace mainwindow {
class fMain;
struct fMainSeams;
}

namespace notify {
class clsSpeech;
}

namespace mail {
struct PasswordBinding;
}

namespace settings {
struct UserKey;
}

namespace settingsdialog {

class LcdColourSample;
class UpDownButtons;

class Config final : public QDialog {
    Q_OBJECT
public:
    // Opens the dialog on a window, or brings the open one to the front;
    // the main window's through its view (ConfigOnMainWindow.cpp).
    static Config* Open(std::unique_ptr<ConfigWindow> window, ConfigSeams seams = {});
    static Config* Open(mainwindow::fMain& window, ConfigSeams seams = {});
    // The open dialog; nullptr when none is.
    static Config* Instance();

    Config(std::unique_ptr<ConfigWindow> window, ConfigSeams seams);
    ~Config() override;

    // ---- making and loading (Config.cpp, Config_Loading.cpp)
    void Form_Load();
    void ContinueLoading();
    void TabStrip1_Click();
    void cmdHelp_Click();
    void cmdExit_Click();
    // The help context of the page on show.
    int HelpContext() const;
    // The page on show by its caption ("Main", "LAN"...), and whether a page
    // is there.
    std::string CurrentTab() const;
    bool HasTab(const std::string& caption) const;
    void SelectTab(const std::string& caption);

    // ---- unit model, port, LAN role (Config_UnitRules.cpp)
    void FillModelList();
    void GetPorts(QComboBox* CmboPort, int CurrentSetting);
    void DrolmOptions();
    void EnableTabOptions();
    void ClientServerOptions();
    void ComboDrolm_Click();
    void cDrolm_Attached_Click();
    void cServer_Click();
    void cPhonebook_Click();
    void cLogs_Click();
    void cmdPickDB_Click(int index);
    void cmdProperties_Click(bool fromKey = false);

    // ---- Apply (Config_Apply.cpp)
    void OkButton_Click();

    // ---- Blocking page (Config_Blocking.cpp)
    void cBlockPassCalls_Click(int index);
    void cGetBlocked_Click();
    void cClearBlocked_Click();
    void cUpload_Click();
    void cPrivate_Click(int index);
    void cClearList_Click();
    void cmdBlockRange_Click(int index);
    // What the unit drivers write while they get the unit's block list.
    void SetBlockListText(const std::string& text);
    std::string BlockListText() const;

    // ---- schedules, mask, colour, tests (Config_Tools.cpp)
    void FillScheduleLists();
    void cNumMask_Click();
    void cTintIndex_Click();
    void cmdDefaultColor_Click();
    void cmdTestSpeech_Click();
    void cmdDemo_Click(int index);

    // The mail-lines list's check boxes (index 0-based).
    void LVChecked(int lItemIndex, bool bState);
    bool IsLViewChecked(int index) const;

    // ---- dialog state, as the system names it
    bool m_bLoading = false;
    std::string m_sModelCode;
    bool m_bEthernetSelected = false;
    bool m_bClientMode = false;
    bool m_bServerMode = false;
    std::string m_sToggles;
    bool m_bHistoryChanged = false;
    bool m_bPhonebookChanged = false;
    bool m_bSharedLogChanged = false;
    int m_iCurrentPage = 1;
    clsGradient m_oGradient;

    // ---- controls
    QTabWidget* TabStrip1 = nullptr;
    std::array<QWidget*, 10> frcontainer{};  // pages 1 to 9 by their tag
    QWidget* tFocus = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* OKbutton = nullptr;
    QPushButton* cmdExit = nullptr;

    // Main
    std::array<QGroupBox*, 11> fpFrame{};
    QComboBox* ComboDrolm = nullptr;
    QLineEdit* tActiveLines = nullptr;
    QCheckBox* cDrolm_Attached = nullptr;
    QLabel* lblPorts = nullptr;
    QComboBox* cboPorts = nullptr;
    QCheckBox* cDownload = nullptr;
    QCheckBox* cEraseMem = nullptr;
    QCheckBox* chkStrip9 = nullptr;
    QPushButton* cmdProperties = nullptr;
    QLineEdit* txtFilters = nullptr;

    // LAN
    QGroupBox* fpServer = nullptr;
    QCheckBox* cServer = nullptr;
    QGroupBox* fpClient = nullptr;
    QCheckBox* cPhonebook = nullptr;
    QCheckBox* cLogs = nullptr;
    std::array<QPushButton*, 2> cmdPickDB{};
    std::array<QLineEdit*, 2> lblOldPath{};
    QCheckBox* chkFilterLine = nullptr;
    QLineEdit* txtFilterLine = nullptr;
    QLabel* lblOnly = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblIP = nullptr;

    // Options
    std::array<QRadioButton*, 2> oClickX{};
    QLineEdit* tHist = nullptr;
    QComboBox* cmbGridFont = nullptr;
    QPushButton* cTintIndex = nullptr;
    LcdColourSample* pLCDTint = nullptr;
    QPushButton* cmdDefaultColor = nullptr;
    QPushButton* cNumMask = nullptr;
    QCheckBox* chkDebugHardware = nullptr;
    QCheckBox* chkDebugLAN = nullptr;
    QCheckBox* chkDebugSMTP = nullptr;
    QCheckBox* chkDebugPager = nullptr;
    QGroupBox* fpIncomplete = nullptr;
    std::array<QRadioButton*, 2> oLessThan{};

    // Popups
    QGroupBox* fpIncomingPopups = nullptr;
    QCheckBox* chkPopTM = nullptr;
    QCheckBox* chkPopMain = nullptr;
    QCheckBox* chkPopPhonebook = nullptr;
    QCheckBox* chkPopBalloon = nullptr;
    std::array<QPushButton*, 2> cmdDemo{};
    QGroupBox* fpMessangerPops = nullptr;
    std::array<QRadioButton*, 2> oStackSide{};
    QGroupBox* fpAutoClose = nullptr;
    std::array<QRadioButton*, 2> oAutoClose{};
    std::array<QLineEdit*, 2> ClosePopupTime{};
    std::array<UpDownButtons*, 2> spin1{};
    std::array<QLabel*, 2> lblSecondDelay{};

    // Email
    QLineEdit* tSMTP = nullptr;
    QLineEdit* tTO = nullptr;
    QLineEdit* tCC = nullptr;
    QLineEdit* tReplyTo = nullptr;
    QLabel* lblSubject = nullptr;
    QLineEdit* tSubject = nullptr;
    QCheckBox* cSubject = nullptr;
    QTreeWidget* LVMailOnly = nullptr;
    std::array<QComboBox*, 2> lMailStart{};
    QGroupBox* frpAuth = nullptr;
    QLineEdit* tLogin = nullptr;
    QLineEdit* tPassword = nullptr;

    // Pager
    std::array<QComboBox*, 2> lPageStart{};
    QCheckBox* cPageOnly = nullptr;
    std::array<QGroupBox*, 2> fpPagertype{};
    QLineEdit* tNumService = nullptr;
    QLineEdit* tPauseChar = nullptr;
    QLineEdit* tSuffix = nullptr;
    QCheckBox* cStamp = nullptr;
    QLineEdit* tAlphaService = nullptr;
    QLineEdit* tAlphaPin = nullptr;
    QLineEdit* tInit = nullptr;
    QLineEdit* tSettings = nullptr;
    QCheckBox* cTidyPage = nullptr;

    // Speech
    QComboBox* cboVoices = nullptr;
    QSlider* SliderVolume = nullptr;
    QSlider* SliderSpeed = nullptr;
    QPushButton* cmdTestSpeech = nullptr;
    std::array<QComboBox*, 2> lSpeechStart{};
    QLineEdit* tRepeat = nullptr;

    // Blocking
    std::array<QCheckBox*, 2> cBlockPassCalls{};
    QCheckBox* cLogBlocked = nullptr;
    QCheckBox* cSuppressRing = nullptr;
    QPushButton* cGetBlocked = nullptr;
    QPushButton* cClearBlocked = nullptr;
    QPushButton* cUpload = nullptr;
    QPlainTextEdit* tBlocked = nullptr;
    QPushButton* cClearList = nullptr;
    std::array<QPushButton*, 2> cPrivate{};
    std::array<QPushButton*, 2> cmdBlockRange{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Config.cpp, Config_Pages.cpp
    void BuildControls();
    QWidget* BuildMainPage();
    QWidget* BuildLanPage();
    QWidget* BuildOptionsPage();
    QWidget* BuildPopupsPage();
    QWidget* BuildEmailPage();
    QWidget* BuildPagerPage();
    QWidget* BuildSpeechPage();
    QWidget* BuildBlockingPage();
    void ConnectHandlers();
    void AddPage(int tag, QWidget* page, const char* caption, const char* key);
    void InsertTab(int position, int tag);
    void RemoveTab(const std::string& caption);
    int TabIndexOf(const std::string& caption) const;

    // Config_Loading.cpp
    void LoadMailLines();
    void LoadPassword();
    // The server and user the E-mail page names, as the monitor reads them.
    mail::PasswordBinding MailServerNamed() const;
    void LoadVoices();
    void cSubject_Click();
    void fpMessangerPops_Click();
    void fpAutoClose_Click();
    void oAutoClose_Click(int index);
    void fpPagertype_Click(int index);
    void cPageOnly_Click();
    void chkFilterLine_Click();

    // Config_UnitRules.cpp
    int SelectedModelCode() const;
    std::string SelectedModelText() const;
    bool ModelSelected() const;
    bool RunningEthernet() const;
    void EnableBlocking(bool enable);
    void ShowSharedFolder(int index);  // 0 phonebook, 1 call log

    // Config_Apply.cpp
    bool LineCountAccepted() const;
    void ApplyUnit(bool& kindChanged);
    bool ApplyPort();
    bool ApplyLineCount();
    void ApplyBlocking(bool kindChanged);
    void ApplyModelCommands();
    void ApplyLanRole();
    void ApplyLanStart(bool portError, bool linesChanged, bool hadLanRole);
    void ApplyPagerAndMail();
    void ApplySpeech();
    void ApplySchedules();
    void ApplyHistory();
    void ApplyLinePanels(bool linesChanged);
    void ApplyPaths();
    std::string StoredPasswordForm();

    // Config_StoredKeys.cpp. One key Apply may store: where it lives and
    // the value the dialog's controls stand for now.
    struct StoredKey {
        const char* section;
        const char* key;
        std::string value;
        const settings::UserKey* user = nullptr;  // a key of the per-user store, not the file
        std::function<std::string()> storedForm;  // what is written, when not the value itself
        std::string Where() const;
    };
    std::vector<StoredKey> StoredKeys();
    void RememberLoadedValues();
    // The key's value differs from the one the dialog opened with (or last
    // stored): the user changed it.
    bool Changed(const char* section, const char* key);
    // Stores the keys the user changed; true when the settings file got one.
    bool WriteKeys();
    // The LAN role Apply gives this PC for the dialog's choices.
    struct LanRole {
        bool server = false;
        bool client = false;
    };
    LanRole ChosenLanRole() const;
    bool EthernetChosen() const;
    std::string AbandonedOutDialText() const;

    // Config_Blocking.cpp
    void LoadBlockingPage();
    bool SerialPortReady();
    void SendToSerialUnit(const std::string& text, int msAfterEach);

    // Config_Tools.cpp
    void PaintSample();
    void UseLcdColour(std::int32_t colour);
    notify::clsSpeech* Speech();

    std::unique_ptr<ConfigWindow> ownWindow_;
    ConfigWindow& window_;
    ConfigSeams seams_;
    // Apply and "View Memory" run with waits that handle events; a second
    // click meanwhile must not start them again.
    bool applying_ = false;
    bool viewingMemory_ = false;
    bool loaded_ = false;
    // The Blocking page took the stored toggles and switch: only then does
    // Apply build the unit's toggles and set the switch from its boxes.
    bool blockingLoaded_ = false;
    // What each key stood for when the dialog opened, then what Apply last
    // stored, by StoredKey::Where(): Apply stores a key only when it
    // differs, so a control the dialog did not load, or shows cleared
    // because it is disabled, leaves the file as it was.
    std::map<std::string, std::string> loadedValues_;
    // The stored password as read: kept when it could not be protected.
    std::string storedPassword_;
    bool passwordOlderForm_ = false;
};

// Opens the settings dialog of the window with the desktop's dialogs, or
// brings the open one to the front: what the "&Settings" command and the
// toolbar's "Settings" button call.
void OpenSettings(mainwindow::fMain& window);
// Puts OpenSettings behind the main window's seam.
void InstallSettingsDialog(mainwindow::fMainSeams& seams);

}  // namespace settingsdialog
