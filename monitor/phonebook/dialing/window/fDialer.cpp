// The speed dialer's life (load, release), its tabs and the Dial tab's
// buttons.
#include "monitor/phonebook/dialing/window/fDialer.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "common/RuntimeError.h"
#include "monitor/core/logs/ShortErrorBox.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/phonebook/window/MainWindowHost.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/core/startup/RunPaths.h"
#include "monitor/phonebook/dialing/window/Dialer.h"
#include "platform/AnsiText.h"
#include "platform/ProfileFile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace dialing {

namespace keys = settings::keys;

namespace {

// The open speed dialer, or null. The constructor sets it, and the destructor clears it only while
// it still points at that window, so closing one window never unsets another.
fDialer*& current() {
    static fDialer* window = nullptr;
    return window;
}

// The last characters of a text, as a button shows a long one.
std::string LastCharacters(const std::string& text, std::size_t count) {
    // Example: "ABCDEFGHIJKLMNOPQ" (17 characters) with count 15 gives "CDEFGHIJKLMNOPQ"; a text
    // of 15 or fewer comes back whole.
    return text.size() > count ? text.substr(text.size() - count) : text;
}

}  // namespace

// Its size is fixed: no maximise button.
fDialer::fDialer(std::unique_ptr<phonebookwindow::PhonebookHost> host)
    : QWidget(&host->Owner(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      host_(std::move(host)) {
    setObjectName("fDialer");
    setWindowTitle("Dialer");
    // Closing releases the window; its destructor then clears current(), so the next
    // OpenSpeedDialer builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    // Set only after BuildControls, so Current never returns a window without its controls.
    current() = this;
}

fDialer::~fDialer() {
    if (current() == this) current() = nullptr;
}

fDialer* fDialer::Current() { return current(); }

SpeedDB fDialer::Db() const {
    const std::string& path = modMain::SpeedDBPath();
    // An empty configured path falls back to "SpeedDB.dat" in the data folder.
    return SpeedDB(path.empty() ? modMain::DataFilePath(DataFolders::DataPath(), "SpeedDB.dat") : path);
}

void fDialer::Form_Load() {
    mainwindow::SetFormFont(this);
    Labels2->setText(
        "To add a new entry, first select the location in the tree. Click Update when finished.\r\n\r\n"
        "To delete any entry just select it and press the Delete key.\r\n\r\n"
        "Drag and drop any entry to reorder the dialer buttons.\r\n\r\n"
        "To edit an entry, select any item in the tree. Click Update when finished.");
    mainwindow::ColorChildControls(this);
    // Selects Setup, then Contacts, then Dial. Each change goes through currentChanged to
    // TabStrip1_Click, so CurrentTab ends at 1 with the Dial tab shown.
    for (int tab : {3, 2, 1}) TabStrip1->setCurrentIndex(tab - 1);
    ShowSetup();
    // GetDialerNum makes the file when it is missing or empty, so FillTree reads it afterwards.
    GetDialerNum();
    FillTree();
    show();
    // Over the main window, which owns it; placed once shown, when its
    // fixed size is known.
    QRect place = frameGeometry();
    place.moveCenter(host_->Owner().frameGeometry().center());
    move(place.topLeft());
}

void fDialer::GetDialerNum() {
    const SpeedDB db = Db();
    // Made before reading so a new file reads as empty entries. If Read still yields nothing,
    // every slot becomes an empty name and number.
    db.CreateWhenEmpty();
    const auto entries = db.Read();
    for (int slot = 1; slot <= SpeedDB::kSlots; ++slot) {
        // Slots are 1-based, while the file's entries are indexed from 0.
        SpeedNames[slot] = entries ? (*entries)[slot - 1].Name : "";
        SpeedNumbers[slot] = entries ? (*entries)[slot - 1].Number : "";
    }
    // Only a stored 1 selects the second page; any other value, or none, shows the first.
    ButtonPage = host_->Settings().Read(keys::SpeedButtons) == 1 ? 1 : 0;
    LabelButtons();
}

void fDialer::LabelButtons() {
    // Button i shows slot i + ButtonPage × 14. Example: on page 1, button 3 shows slot 17.
    for (int i = 1; i <= SpeedDB::kSlotsPerPage; ++i) Label(i, SpeedNames[i + ButtonPage * SpeedDB::kSlotsPerPage]);
}

// A button takes "&" for the letter to underline; a name's own ("AT&T")
// is shown as it is written.
void fDialer::Label(int button, const std::string& text) {
    // Example: "AT&T" becomes " AT&&T", which the button shows as " AT&T" with no underlined
    // letter.
    lDial[button]->setText(platform::FromAnsi(" " + text).replace('&', "&&"));
}

void fDialer::TabStrip1_Click(int tab) {
    // Only records the tab; the Delete key relies on CurrentTab being 2.
    if (tab == CurrentTab) return;
    CurrentTab = tab;
}

void fDialer::lDial_Click(int button) {
    const settings::AppSettings& s = host_->Settings();
    Dialer& dialer = Dialer::Of(*host_);
    // Silently refused with no dialing port, no modem, a page holding the modem, or a dial already
    // under way.
    if (s.DialPort == 0 || !s.ModemInstalled || dialer.PagingInProgress() || dialer.DialInProgress) return;
    for (;;) {
        try {
            // Set before DialThis, which clears it when it ends. The empty-slot path below never
            // reaches DialThis, so it clears the flag itself.
            dialer.DialInProgress = true;
            const int slot = button + ButtonPage * SpeedDB::kSlotsPerPage;
            if (SpeedNumbers[slot].empty()) {
                dialer.DialInProgress = false;
                return;
            }
            // The window may go while the dial waits for the user.
            QPointer<fDialer> self(this);
            // dialAsGiven is true: a speed-dial number follows the prefix as stored, with no
            // local-dialing rule.
            dialer.DialThis(this, SpeedNumbers[slot], SpeedNames[slot], true);
            // self turns null if the window was destroyed while the dial waited. So close only
            // runs on a living window, and the dialer closes after each completed dial.
            if (self) close();
            return;
        } catch (const RuntimeError& e) {
            // A RuntimeError shows the short error box. Retry repeats the whole attempt, setting
            // the flag again; any other answer clears the flag and gives up.
            const platform::Answer answer = modMain::ShortErrorBox(static_cast<int>(e.number()), e.description(),
                                                                   "in fDialer.lDial_Click.", 0);
            if (answer != platform::Answer::Retry) {
                dialer.DialInProgress = false;
                return;
            }
        }
    }
}

void fDialer::lDial_RightDown(int button) {
    const int slot = button + ButtonPage * SpeedDB::kSlotsPerPage;
    // While the right button is held, the button shows the number's last 15 characters instead of
    // the name.
    Label(button, LastCharacters(SpeedNumbers[slot], 15));
}

// The button shows its name again, whole, as it did before.
void fDialer::lDial_RightUp(int button) {
    const int slot = button + ButtonPage * SpeedDB::kSlotsPerPage;
    Label(button, SpeedNames[slot]);
}

void fDialer::cSwap_Click() {
    // Flips between pages 0 and 1 and relabels before storing, so the buttons change even if the
    // write fails.
    ButtonPage = 1 - ButtonPage;
    LabelButtons();
    // A page that cannot be stored is only not remembered.
    platform::profile::WriteString(host_->Settings().IniPath(), keys::SpeedButtons.section, keys::SpeedButtons.key,
                                   std::to_string(ButtonPage));
}

void fDialer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // Delete removes an entry only on the Contacts tab, and only while the focus is not in the
    // name or number box, where it must edit text instead.
    if (event->key() == Qt::Key_Delete && !EditingText && CurrentTab == 2) {
        DeleteEntry();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool fDialer::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        // EditingText follows focus: true in the name or number box, false in the tree. Any other
        // line edit gets its whole text selected on focus.
        if (watched == tSpeedName || watched == tSpeedNum) EditingText = true;
        else if (watched == TreeView1) EditingText = false;
        else if (auto* box = qobject_cast<QLineEdit*>(watched)) LIB::SelectAllText(box);
    }
    // NumberKey swallows a printable key once the number reaches its length limit.
    if (watched == tSpeedNum && type == QEvent::KeyPress) return NumberKey(static_cast<QKeyEvent*>(event));
    if (watched == TreeView1->viewport()) {
        // Presses and moves on the tree's viewport go to TreeMouse. They stop here only when it
        // reports that it handled them.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseMove) && TreeMouse(event)) return true;
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
            TreeDrag(event);
            // Drag enters, moves and drops on the tree are always consumed here and never reach
            // the tree's own handling.
            return true;
        }
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 1; i <= SpeedDB::kSlotsPerPage; ++i) {
            // Only the right button on one of the 14 dial buttons is caught. Left clicks pass on
            // and become clicked signals.
            if (watched != lDial[i] || mouse->button() != Qt::RightButton) continue;
            if (type == QEvent::MouseButtonPress) lDial_RightDown(i);
            else lDial_RightUp(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}

fDialer& OpenSpeedDialer(mainwindow::fMain& main) {
    // Only one speed dialer at a time: an open one is shown and brought forward instead.
    if (fDialer* open = fDialer::Current()) {
        open->show();
        open->raise();
        open->activateWindow();
        return *open;
    }
    auto* window = new fDialer(phonebookwindow::HostOn(main));
    // Form_Load shows the new window and centres it over the main window.
    window->Form_Load();
    return *window;
}

}  // namespace dialing
