#pragma once
// The speed dialer ("Dialer"): 28 entries of "SpeedDB.dat" on three tabs.
// "Dial" shows one page of 14 buttons that dial their entry at a click;
// "Contacts" edits, deletes and moves the entries in a tree of both pages;
// "Setup" holds the modem and local-dialing settings. Modeless, owned by
// the main window, one at a time, released when closed.
//
// Its member functions live in files by concern: fDialer.cpp (load, tabs,
// the Dial tab), fDialer_Layout.cpp (the controls), fDialer_Contacts.cpp
// (tree, edit boxes, Update, Delete, drag and drop) and fDialer_Setup.cpp.
#include "monitor/phonebook/dialing/SpeedDB.h"
#include "monitor/phonebook/window/PhonebookHost.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace mainwindow {
class fMain;
}

namespace dialing {

class fDialer final : public QWidget {
    Q_OBJECT
public:
    explicit fDialer(std::unique_ptr<phonebookwindow::PhonebookHost> host);
    ~fDialer() override;

    // The window while it exists.
    static fDialer* Current();

    // ---- load, tabs, the Dial tab (fDialer.cpp)
    void Form_Load();
    // The 28 entries from the file (made when missing or empty), the page
    // setting, the 14 buttons' captions.
    void GetDialerNum();
    void TabStrip1_Click(int tab);  // 1 "Dial", 2 "Contacts", 3 "Setup"
    void lDial_Click(int button);   // 1 to 14
    void lDial_RightDown(int button);
    void lDial_RightUp(int button);
    void cSwap_Click();

    // ---- the Contacts tab (fDialer_Contacts.cpp)
    void FillTree();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void TreeView1_MouseDown(QTreeWidgetItem* node);
    // A drag over the tree: the node under the pointer, y its place in
    // the tree's viewport (pixels).
    void TreeView1_DragOver(QTreeWidgetItem* node, int y);
    void TreeView1_DragDrop();
    void cAssign_Click();
    void DeleteEntry();
    // The slot of a node; 0 for a page heading.
    static int SlotOf(const QTreeWidgetItem* node);
    QTreeWidgetItem* NodeOfSlot(int slot) const;

    // ---- the Setup tab (fDialer_Setup.cpp)
    void ShowSetup();
    void cModemInst_Click();
    void fpLocalDialing_Click();
    void cmdApply_Click();

    // ---- state
    std::array<std::string, SpeedDB::kSlots + 1> SpeedNames;    // 1 .. 28
    std::array<std::string, SpeedDB::kSlots + 1> SpeedNumbers;  // 1 .. 28
    int ButtonPage = 0;
    bool EditingText = false;
    int CurrentSlot = 0;  // 0: a page heading, or nothing, is selected
    QTreeWidgetItem* CurrentNode = nullptr;
    QTreeWidgetItem* DragNode = nullptr;
    QTreeWidgetItem* DropHighlight = nullptr;
    int CurrentTab = 1;

    // ---- controls
    QTabWidget* TabStrip1 = nullptr;
    std::array<QPushButton*, SpeedDB::kSlotsPerPage + 1> lDial{};  // 1 .. 14
    QPushButton* cSwap = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* tSpeedName = nullptr;
    QLineEdit* tSpeedNum = nullptr;
    QPushButton* cAssign = nullptr;
    QLabel* Labels2 = nullptr;
    QCheckBox* cModemInst = nullptr;
    QLineEdit* tModemPort = nullptr;
    QLineEdit* tModemLine = nullptr;
    QLineEdit* tPrefix = nullptr;
    QLabel *lModemPort = nullptr, *lModemLine = nullptr, *lPrefix = nullptr;
    QRadioButton* oWait = nullptr;
    QGroupBox* fpLocalDialing = nullptr;
    std::array<QLineEdit*, 4> tAreaCode{};
    QPushButton* cmdApply = nullptr;

    static constexpr int kMaxNumberLength = 30;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- fDialer_Layout.cpp
    void BuildControls();
    QWidget* BuildDialTab();
    QWidget* BuildContactsTab();
    QWidget* BuildSetupTab();
    void ConnectControls();
    // ---- fDialer.cpp
    void LabelButtons();
    void Label(int button, const std::string& text);
    SpeedDB Db() const;
    // ---- fDialer_Contacts.cpp
    bool NumberKey(QKeyEvent* key);
    // True when the tree is not to handle the event itself.
    bool TreeMouse(QEvent* event);
    void TreeDrag(QEvent* event);
    void ClearDropHighlight();
    void WriteSlots(const std::vector<std::pair<int, SpeedDialEntry>>& records, const char* handler);
    // ---- fDialer_Setup.cpp
    void EnableModemControls(bool on);

    std::unique_ptr<phonebookwindow::PhonebookHost> host_;
    QPoint dragStart_;
};

// Opens the speed dialer (the View menu's "Speed &Dialer"), or brings the
// open one forward.
fDialer& OpenSpeedDialer(mainwindow::fMain& main);

}  // namespace dialing
