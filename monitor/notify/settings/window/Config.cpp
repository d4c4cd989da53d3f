/*
 * Builds the non-modal settings dialog, one at a time, with nine tabbed pages, the Help, Apply and
 * Exit buttons and the keys that turn pages. Open raises the dialog already open, or creates one,
 * marks it to be deleted on close, records it and runs Form_Load. Each page is kept in frcontainer
 * by tag, and each tab carries its tag as tab data. So tabs can be removed and put back, and
 * TabStrip1_Click knows which page is shown. Closing is refused while Apply runs.
 */
#include "monitor/notify/settings/window/Config.h"

#include "common/modHelp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace settingsdialog {

namespace {

QPointer<Config>& OpenDialog() {
    // A QPointer becomes null when the dialog is deleted, so a closed dialog is not raised again.
    static QPointer<Config> dialog;
    return dialog;
}

struct PageInfo {
    const char* caption;
    const char* key;
    int help;
};

// By tag: the page's tab caption, key and help context.
const PageInfo kPages[10] = {
    {"", "", 0},
    {"Main", "General", 370},
    {"LAN", "Network", 360},
    {"Options", "Options", 30},
    {"Popups", "Popups", 0},
    {"Email", "Email", 50},
    {"Pager", "Pager", 40},
    {"Speech", "Speech", 320},
    {"Blocking", "Blocking", 310},
    {"Extra", "Extra", 0},
};

}  // namespace

Config* Config::Open(std::unique_ptr<ConfigWindow> window, ConfigSeams seams) {
    // When a dialog is already open, the window and seams passed in are dropped as Open returns.
    if (Config* open = OpenDialog()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* dialog = new Config(std::move(window), std::move(seams));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Recorded before Form_Load, so Instance already finds the dialog while it loads.
    OpenDialog() = dialog;
    dialog->Form_Load();
    return dialog;
}

Config* Config::Instance() { return OpenDialog(); }

Config::Config(std::unique_ptr<ConfigWindow> window, ConfigSeams seams)
    : QDialog(&window->Widget()), ownWindow_(std::move(window)), window_(*ownWindow_), seams_(std::move(seams)) {
    setObjectName("Config");
    setWindowTitle("Settings");
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    BuildControls();
    ConnectHandlers();
    // A drop-down takes Ctrl+Tab for a search and Ctrl+Page Down for its own
    // choice; the page keys turn the pages there too.
    for (QComboBox* list : findChildren<QComboBox*>()) list->installEventFilter(this);
    // The drivers write the unit's list here after "View Memory".
    window_.OnBlockList(this, [this](const std::string& text) { SetBlockListText(text); });
}

Config::~Config() {
    // Clears the record only when it still names this dialog.
    if (OpenDialog() == this) OpenDialog() = nullptr;
}

void Config::BuildControls() {
    auto* column = new QVBoxLayout(this);
    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName("TabStrip1");
    TabStrip1->setUsesScrollButtons(false);
    column->addWidget(TabStrip1);
    // Tags 1 to 9 match kPages; tag 0 is never used for a page.
    AddPage(1, BuildMainPage(), "Main", "General");
    AddPage(2, BuildLanPage(), "LAN", "Network");
    AddPage(3, BuildOptionsPage(), "Options", "Options");
    AddPage(4, BuildPopupsPage(), "Popups", "Popups");
    AddPage(5, BuildEmailPage(), "Email", "Email");
    AddPage(6, BuildPagerPage(), "Pager", "Pager");
    AddPage(7, BuildSpeechPage(), "Speech", "Speech");
    AddPage(8, BuildBlockingPage(), "Blocking", "Blocking");
    AddPage(9, new QWidget, "Extra", "Extra");

    // Takes the focus so that no page control holds it: one pixel in the
    // dialog's corner, under the margin, never seen.
    tFocus = new QWidget(this);
    tFocus->setObjectName("tFocus");
    tFocus->setFocusPolicy(Qt::StrongFocus);
    tFocus->setGeometry(0, 0, 1, 1);

    auto* buttons = new QHBoxLayout;
    cmdHelp = new QPushButton("&Help");
    cmdHelp->setObjectName("cmdHelp");
    OKbutton = new QPushButton("&Apply");
    OKbutton->setObjectName("OKbutton");
    cmdExit = new QPushButton("&Exit");
    cmdExit->setObjectName("cmdExit");
    // Without auto-default, no button becomes the default by taking the focus.
    for (QPushButton* b : {cmdHelp, OKbutton, cmdExit}) b->setAutoDefault(false);
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(OKbutton);
    buttons->addWidget(cmdExit);
    column->addLayout(buttons);
    // The resting focus sits just before the pages in the Tab order, so the
    // first Tab reaches the page shown, not the buttons below it.
    setTabOrder(TabStrip1->tabBar(), tFocus);
}

void Config::AddPage(int tag, QWidget* page, const char* caption, const char* key) {
    // frcontainer keeps each page by tag, so a removed tab's page can be inserted again.
    page->setObjectName(QString("frcontainer%1").arg(tag));
    frcontainer[tag] = page;
    const int index = TabStrip1->addTab(page, caption);
    TabStrip1->tabBar()->setTabData(index, tag);
    page->setProperty("key", key);
}

void Config::InsertTab(int position, int tag) {
    // position counts from 1, so position 1 puts the tab first; the caption comes from kPages by
    // tag.
    const int index = TabStrip1->insertTab(position - 1, frcontainer[tag], kPages[tag].caption);
    TabStrip1->tabBar()->setTabData(index, tag);
}

void Config::RemoveTab(const std::string& caption) {
    const int index = TabIndexOf(caption);
    // Qt's removeTab leaves the page alive and still held in frcontainer; an unknown caption
    // changes nothing.
    if (index >= 0) TabStrip1->removeTab(index);
}

int Config::TabIndexOf(const std::string& caption) const {
    // Compares captions exactly and gives the first match, or -1.
    for (int i = 0; i < TabStrip1->count(); ++i)
        if (TabStrip1->tabText(i).toStdString() == caption) return i;
    return -1;
}

bool Config::HasTab(const std::string& caption) const { return TabIndexOf(caption) >= 0; }

std::string Config::CurrentTab() const { return TabStrip1->tabText(TabStrip1->currentIndex()).toStdString(); }

void Config::SelectTab(const std::string& caption) {
    const int index = TabIndexOf(caption);
    if (index >= 0) TabStrip1->setCurrentIndex(index);
}

void Config::TabStrip1_Click() {
    // currentIndex is -1 when no tab is left.
    const int index = TabStrip1->currentIndex();
    if (index < 0) return;
    const int tag = TabStrip1->tabBar()->tabData(index).toInt();
    // Reselecting the shown page does nothing.
    if (tag == m_iCurrentPage) return;
    m_iCurrentPage = tag;
    // While the dialog loads, the focus is left where it is.
    if (!m_bLoading) tFocus->setFocus();
}

int Config::HelpContext() const {
    const std::string caption = CurrentTab();
    for (const PageInfo& page : kPages)
        if (caption == page.caption) return page.help;
    return 0;
}

void Config::cmdHelp_Click() { modHelp::ShowHelpContext(HelpContext()); }

void Config::cmdExit_Click() { close(); }

// Esc and the title bar close both pass through closeEvent, where Apply can refuse them.
void Config::reject() { close(); }

void Config::closeEvent(QCloseEvent* event) {
    // Apply waits with events running; the dialog stays until it ends.
    if (applying_) {
        event->ignore();
        return;
    }
    event->accept();
}

namespace {

// Ctrl+Tab and Ctrl+Page Down show the next page, Ctrl+Shift+Tab and
// Ctrl+Page Up the one before, as the tab strip turns them on Ctrl+Tab.
bool TurnPage(QTabWidget* pages, const QKeyEvent* event) {
    // Without Ctrl held, the key is left to the control.
    if (event->type() != QEvent::KeyPress || !(event->modifiers() & Qt::ControlModifier)) return false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    bool forward;
    switch (event->key()) {
        case Qt::Key_Tab: forward = !shift; break;
        case Qt::Key_Backtab: forward = false; break;
        case Qt::Key_PageDown: forward = true; break;
        case Qt::Key_PageUp: forward = false; break;
        default: return false;
    }
    QKeyEvent turn(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                   forward ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(pages, &turn);
    return true;
}

}  // namespace

bool Config::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are checked; every other event goes on to QDialog.
    if (event->type() == QEvent::KeyPress && TurnPage(TabStrip1, static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void Config::keyPressEvent(QKeyEvent* event) {
    if (TurnPage(TabStrip1, event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1 && (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+F1 opens the properties with true; a plain F1 falls through to QDialog.
        cmdProperties_Click(true);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape is always consumed, so with Exit disabled the dialog stays open instead of being
        // rejected.
        if (cmdExit->isEnabled()) cmdExit_Click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Config::LVChecked(int lItemIndex, bool bState) {
    QTreeWidgetItem* item = LVMailOnly->topLevelItem(lItemIndex);
    // An index outside the list gives a null item and nothing changes.
    if (item) item->setCheckState(0, bState ? Qt::Checked : Qt::Unchecked);
}

bool Config::IsLViewChecked(int index) const {
    const QTreeWidgetItem* item = LVMailOnly->topLevelItem(index);
    // A missing item reads as not ticked.
    return item && item->checkState(0) == Qt::Checked;
}

}  // namespace settingsdialog
