// The layout check finds each kind of fault a window can show, names the
// control, and passes a window that has none.
#include "platform/testing/LayoutCheck.h"

#include "platform/InterfaceFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QToolBar>
#include <QTreeView>
#include <QMainWindow>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::testing::LayoutFaults;
using platform::testing::LayoutRules;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A fixed 300x200 window with the interface font keeps text widths and the sizes quoted in fault
// messages stable.
std::unique_ptr<QWidget> Window() {
    auto window = std::make_unique<QWidget>();
    window->setFont(platform::InterfaceFont());
    window->setFixedSize(300, 200);
    return window;
}

// A zero width or height takes the size hint, so a control placed without a size is exactly as big
// as its contents; a smaller width forces a cut.
template <class T>
T* Place(T* child, int x, int y, int w = 0, int h = 0) {
    const QSize hint = child->sizeHint();
    child->setGeometry(x, y, w > 0 ? w : hint.width(), h > 0 ? h : hint.height());
    return child;
}

// Each control here is at its hint size or larger, and the wrapped note has 255x45 for its lines.
TEST(LayoutCheck, ACleanWindowHasNoFault) {
    auto window = Window();
    Place(new QLabel("Number of phone lines:", window.get()), 18, 130);
    Place(new QComboBox(window.get()), 160, 128, 60)->addItems({"1", "2", "96"});
    Place(new QCheckBox("Is the box connected?", window.get()), 18, 90);
    Place(new QPushButton("&Next >", window.get()), 200, 165, 69, 23);
    auto* note = Place(new QLabel("These and other settings can be changed at any time.", window.get()),
                       18, 40, 255, 45);
    note->setWordWrap(true);
    // Showing is required, since a window that is not shown is itself reported.
    window->show();
    EXPECT_THAT(LayoutFaults(*window), IsEmpty());
}

TEST(LayoutCheck, AWindowNotShownIsOneFault) {
    auto window = Window();
    window->setObjectName("frmTest");
    // An unshown window gives that one fault only, naming its class and object name, with no
    // checks of its children.
    EXPECT_THAT(LayoutFaults(*window), ElementsAre(HasSubstr("QWidget frmTest is not shown")));
}

// what labels a failed case, build places the faulty control in the window, and expected is a
// substring of the single fault.
struct FaultCase {
    const char* what;
    std::function<void(QWidget*)> build;
    const char* expected;
};

class LayoutFaultCases : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LayoutFaultCases, IsFoundAndNamed) {
    auto window = Window();
    GetParam().build(window.get());
    window->show();
    // ElementsAre demands exactly one fault, so a case must not trigger any other kind.
    EXPECT_THAT(LayoutFaults(*window), ElementsAre(HasSubstr(GetParam().expected))) << GetParam().what;
}

// Fault messages name the class, then the object name if set, then the caption with & removed. For
// example, the Cancel button at 250,165, 69 wide, ends at x 319, past the 300-wide window.
INSTANTIATE_TEST_SUITE_P(
    EachKind, LayoutFaultCases,
    ::testing::Values(
        FaultCase{"label narrower than its caption",
                  [](QWidget* w) { Place(new QLabel("Number of phone lines:", w), 18, 130, 80); },
                  "QLabel \"Number of phone lines:\" cuts its text: needs"},
        FaultCase{"wrapped label lower than its lines",
                  [](QWidget* w) {
                      auto* l = Place(new QLabel("These and other settings can be changed at any time.", w), 18,
                                      40, 120, 16);
                      // A long caption appears in the message as its first 37 characters plus
                      // "...".
                      l->setWordWrap(true);
                  },
                  "QLabel \"These and other settings can be chang...\" cuts its text"},
        FaultCase{"check box caption cut",
                  [](QWidget* w) {
                      Place(new QCheckBox("Is the Verasco box connected to this computer?", w), 18, 90, 150);
                  },
                  "QCheckBox \"Is the Verasco box connected to this ...\" cuts its caption"},
        FaultCase{"option button caption cut",
                  [](QWidget* w) { Place(new QRadioButton("MS Outlook (Not Express)", w), 18, 20, 60); },
                  "QRadioButton \"MS Outlook (Not Express)\" cuts its caption"},
        FaultCase{"button caption cut",
                  [](QWidget* w) { Place(new QPushButton("Don't ask me again", w), 18, 20, 50, 23); },
                  "QPushButton \"Don't ask me again\" cuts its caption"},
        FaultCase{"combo entry wider than the list",
                  [](QWidget* w) {
                      // A 90 px list is too narrow for the longer entry even while the short one
                      // is current, so every entry is checked.
                      auto* c = Place(new QComboBox(w), 18, 20, 90);
                      c->addItems({"YES Identifier", "Whozz Calling Lite or POS Ethernet"});
                      c->setCurrentIndex(0);
                  },
                  "cuts the entry \"Whozz Calling Lite or POS Ethernet\""},
        FaultCase{"combo prompt wider than the list",
                  [](QWidget* w) {
                      auto* c = Place(new QComboBox(w), 18, 20, 30);
                      // With no current index, the placeholder text is measured like an entry.
                      c->setPlaceholderText("Com Port");
                      c->setCurrentIndex(-1);
                  },
                  "cuts the entry \"Com Port\""},
        FaultCase{"control outside its parent",
                  [](QWidget* w) { Place(new QPushButton("&Cancel", w), 250, 165, 69, 23)->setObjectName("cmdCancel"); },
                  "QPushButton cmdCancel \"Cancel\" lies outside its parent QWidget: at 250,165 69x23 in 300x200"},
        FaultCase{"label under a list",
                  [](QWidget* w) {
                      // Placed at its hint width from x 18, the label runs past x 60, where the
                      // combo box begins.
                      Place(new QLabel("Select the port:", w), 18, 140)->setObjectName("Labels2");
                      Place(new QComboBox(w), 60, 136, 80)->setObjectName("Ports");
                  },
                  "QLabel Labels2 \"Select the port:\" overlaps QComboBox Ports"},
        FaultCase{"list column too narrow for a row",
                  [](QWidget* w) {
                      auto* model = new QStandardItemModel(0, 2, w);
                      model->setHorizontalHeaderLabels({"Line", "Name"});
                      model->appendRow({new QStandardItem("1"), new QStandardItem("Petra Lindqvo")});
                      auto* view = Place(new QTreeView(w), 0, 0, 300, 200);
                      view->setObjectName("ListView1");
                      view->setModel(model);
                      // Without stretching, the last column stays 50 px, too narrow for the name;
                      // rows and columns count from 1 in the message.
                      view->header()->setStretchLastSection(false);
                      view->setColumnWidth(0, 60);
                      view->setColumnWidth(1, 50);
                  },
                  "QTreeView ListView1 cuts row 1 column 2 \"Petra Lindqvo\""},
        FaultCase{"heading too narrow",
                  [](QWidget* w) {
                      auto* model = new QStandardItemModel(0, 2, w);
                      model->setHorizontalHeaderLabels({"Answered", "Ring"});
                      auto* view = Place(new QTreeView(w), 0, 0, 300, 200);
                      view->setModel(model);
                      // The model has no rows, so only the 35 px heading can be cut.
                      view->setColumnWidth(0, 35);
                  },
                  "cuts its heading \"Answered\""},
        FaultCase{"tab caption cut",
                  [](QWidget* w) {
                      auto* tabs = Place(new QTabBar(w), 0, 0, 60, 24);
                      // Eliding and no scroll buttons make the 60 px bar shorten the caption
                      // instead of scrolling it.
                      tabs->setElideMode(Qt::ElideRight);
                      tabs->setUsesScrollButtons(false);
                      tabs->addTab("Abandoned Calls");
                  },
                  "QTabBar cuts its tab \"Abandoned Calls\""}));

TEST(LayoutCheck, IntendedOverlapsAreListedByNameOrText) {
    auto window = Window();
    Place(new QLabel("Quorvane Verasco", window.get()), 10, 10, 200, 40)->setObjectName("lblTitle");
    // The title covers y 10 to 50, so this label starting at y 30 overlaps it.
    Place(new QLabel("Version 1.0", window.get()), 10, 30, 200, 40);
    window->show();
    EXPECT_THAT(LayoutFaults(*window), ElementsAre(HasSubstr("overlaps")));
    // An allowed pair can name a control by its text or by its object name; listing the pair
    // removes the fault.
    EXPECT_THAT(LayoutFaults(*window, LayoutRules{{{"Version 1.0", "lblTitle"}}}), IsEmpty());
}

// At 140 px wide there is no room for all seven menus or nine buttons; the menu is named without
// its ampersand.
TEST(LayoutCheck, MenusAndToolButtonsWithoutRoomAreFaults) {
    QMainWindow window;
    window.setFont(platform::InterfaceFont());
    for (const char* title : {"&File", "&View", "&Options", "&Help", "&Window", "&Tools", "&Reports"})
        window.menuBar()->addMenu(title);
    QToolBar* bar = window.addToolBar("Toolbar1");
    // Text under the icon makes each toolbar button wider.
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const char* key : {"Logs", "Settings", "Speech", "Email", "Pager", "InOut", "List", "LCD", "Status"})
        bar->addAction(key);
    window.setCentralWidget(new QWidget);
    window.resize(140, 200);
    window.show();
    const std::vector<std::string> faults = LayoutFaults(window);
    EXPECT_THAT(faults, Contains(HasSubstr("has no room for the menu \"Reports\"")));
    EXPECT_THAT(faults, Contains(HasSubstr("has no room for the button \"Status\"")));
}

}  // namespace
