// The main window as a user meets it: the columns at first sight, keys sent
// to whatever has the focus, grid lines, the sort arrow, the toolbar's
// pictures, the help menu, the About window and the own message box.
#include "MainWindowFixture.h"

#include "icons/IconSet.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/mainwindow/frmMsgBox.h"
#include "monitor/mainwindow/frmSplash.h"
#include "platform/Help.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cstdlib>

namespace mainwindow {
namespace {

// Adds a lookup for a named toolbar button's real widget, so keys can be sent from a focusable
// child other than the list.
class fMainScreen : public MainWindowFixture {
protected:
    // Goes through widgetForAction because the toolbar makes its own button for each action; the
    // action itself cannot take focus or key events.
    QWidget* ToolButton(const std::string& key) const {
        return window_->Controls().Toolbar1->widgetForAction(window_->ToolbarButton(key));
    }
};

// Sizes are checked at the first show, before any resize, which is when the column widths are
// first shared out.
TEST_F(fMainScreen, ColumnsShareTheListsWidthWhenTheWindowFirstShows) {
    UseFixture("Quorvane-serial4.ini");
    Set("Options", "ScreenView", "1");
    fMain& w = Load();
    // Lets the first show and layout run, so the viewport has its final width before anything is
    // measured.
    QApplication::processEvents();
    const int client = w.Controls().ListView1->viewport()->width();
    ASSERT_GT(client, 500);
    // Name takes 35 % of the width, and the columns fill it but for the
    // gaps the layout leaves; Ring is there.
    EXPECT_GE(w.Controls().ListView1->columnWidth(1), client * 35 / 100);
    EXPECT_TRUE(ColumnsFillTheList()) << TotalColumnWidth() << " of " << client;
    // Ring (column 7) must be at least 46 pixels, 700 divided by 15 in integer arithmetic.
    EXPECT_GE(w.Controls().ListView1->columnWidth(7), 700 / 15);
}

TEST_F(fMainScreen, WindowKeysWorkWhateverHasTheFocus) {
    UseFixture("Quorvane-serial4.ini");  // opens on the LCD view
    fMain& w = Load();
    AddCall("Petra Lindqvo", "(555) 123-4567", "2");
    AddCall("Bertil Ask", "(555) 765-4321", "3");
    // With the marker one past the two rows, the first Left shows the newer call, the second Left
    // the older one, and Right steps forward again.
    fMainTestAccess::Marker(w) = 3;
    QWidget* focused = ToolButton("Settings");
    focused->setFocus();
    // The key goes to a toolbar button, yet it still pages the LCD: the window handles the arrows
    // whatever child has the focus.
    QTest::keyClick(focused, Qt::Key_Left);
    EXPECT_EQ(w.Controls().pLCD->NameText(), "Bertil Ask");
    QTest::keyClick(w.Controls().pLCD->iScroll[1], Qt::Key_Left);
    EXPECT_EQ(w.Controls().pLCD->NameText(), "Petra Lindqvo");
    QTest::keyClick(static_cast<QWidget*>(w.Controls().grid1), Qt::Key_Right);
    EXPECT_EQ(w.Controls().pLCD->NameText(), "Bertil Ask");

    // In the caller list the arrows are the list's own.
    w.ShowView(ScreenView::CallerList);
    w.Controls().ListView1->setFocus();
    w.Controls().ListView1->setCurrentIndex(w.Controls().ListView1->model()->index(0, 0));
    // Ctrl+C copies the current row's number with only its digits kept: (555) 123-4567 becomes
    // 5551234567.
    QTest::keyClick(w.Controls().ListView1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "5551234567");
    // Delete removes the current row, so one of the two calls is left.
    QTest::keyClick(w.Controls().ListView1, Qt::Key_Delete);
    EXPECT_EQ(w.Controls().Calls->Count(), 1);
}

TEST_F(fMainScreen, TheTestCallKeyWorksOnlyInADevelopersRun) {
    UseFixture("Quorvane-serial4.ini");
    Set("Options", "ScreenView", "1");
    fMain& w = Load();
    // Without the environment variable F12 adds nothing.
    QTest::keyClick(w.Controls().ListView1, Qt::Key_F12);
    EXPECT_EQ(w.Controls().Calls->Count(), 0);
    // Set only around the single key press and cleared straight after, so no later test runs as a
    // developer's run.
    setenv("QUORVANE_IN_IDE", "1", 1);
    QTest::keyClick(ToolButton("Logs"), Qt::Key_F12);
    unsetenv("QUORVANE_IN_IDE");
#ifdef QV_DEVELOPMENT_BUILD
    ASSERT_EQ(w.Controls().Calls->Count(), 1);
    EXPECT_EQ(w.Controls().Calls->Row(0).name, "Petra Lindqvo");
#else
    // A delivered build has no test call at all.
    EXPECT_EQ(w.Controls().Calls->Count(), 0);
#endif
}

// Ctrl+F7 reaches the download seam only for models 3 and 7 with the unit attached; model 4, or an
// unattached unit, never calls it.
TEST_F(fMainScreen, CtrlF7DownloadsAndDebugsOnlyOnAUnitOnThisPcThatStoresCalls) {
    struct Case {
        const char* model;
        const char* attached;
        int expected;
    };
    // Each case starts again from the fixture file and then sets only the model and the attachment
    // flag.
    for (const Case& c : {Case{"3", "1", 1}, Case{"7", "1", 1}, Case{"4", "1", 0}, Case{"3", "0", 0}}) {
        UseFixture("Quorvane-serial4.ini");
        Set("Ports", "DrolmHardware", c.model);
        Set("Network", "Drolm_Attached", c.attached);
        int debugged = 0;
        fMainSeams seams;
        // The seam stands in for the real download, so the test counts calls without touching any
        // port.
        seams.DownloadAndDebug = [&debugged](fMain&) { ++debugged; };
        // The port opens, erasing ends normally, and the counting seam is passed in.
        fMain& w = Load(true, false, std::move(seams));
        QTest::keyClick(ToolButton("List"), Qt::Key_F7, Qt::ControlModifier);
        EXPECT_EQ(debugged, c.expected) << "model " << c.model << " attached " << c.attached;
        // Ctrl+F7 is not F7: the view stays.
        EXPECT_EQ(fMainTestAccess::View(w), ScreenView::Lcd);
    }
}

TEST_F(fMainScreen, GridLinesChosenBeforeAreDrawnAtLoad) {
    UseFixture("Quorvane-serial4.ini");
    Set("Options", "ScreenView", "1");
    // Written to the per-user store before Load, so the test shows that loading reads it back.
    platform::userstore::Write(DataFolders::kApplicationTitle, "Options", "GridLines", "1");
    fMain& w = Load();
    AddCall("Petra Lindqvo", "(555) 123-4567");
    AddCall("Bertil Ask", "(555) 765-4321");
    QApplication::processEvents();
    // Grabs what the viewport actually painted, so the check covers drawing and not just a flag.
    const QImage picture = w.Controls().ListView1->viewport()->grab().toImage();
    // The line between the two rows is drawn in the grid colour.
    const int between = w.Controls().ListView1->visualRect(w.Controls().ListView1->model()->index(0, 1)).bottom();
    int gridPixels = 0;
    for (int x = 0; x < picture.width(); ++x)
        if (picture.pixelColor(x, between) == QColor(0xd0, 0xd0, 0xd0)) ++gridPixels;
    // More than half of that pixel row in the grid colour counts as a line across the list; cell
    // text and column gaps may break it.
    EXPECT_GT(gridPixels, picture.width() / 2);
    EXPECT_TRUE(w.MenuItem("&Grid Lines")->isChecked());
}

TEST_F(fMainScreen, TheSortArrowShowsOnlyOnceTheListIsSorted) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    QHeaderView* header = w.Controls().ListView1->header();
    EXPECT_FALSE(header->isSortIndicatorShown());
    // Clicking Name (section 1) sorts the list and shows the arrow on that section.
    emit header->sectionClicked(1);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    emit header->sectionClicked(3);  // file order again
    EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST_F(fMainScreen, ToolbarButtonsShowTheirOnAndOffPicturesFromOneSet) {
    UseFixture("Quorvane-serial4.ini");
    Set("Email", "Notify", "1");
    fMain& w = Load();
    // Each button's image property must name a picture in the icon set, and the loaded icon must
    // not be null.
    for (const auto& [key, action] : fMainTestAccess::Buttons(w)) {
        const std::string image = action->property("image").toString().toStdString();
        EXPECT_TRUE(icons::HasPicture(image)) << key << " shows " << image;
        EXPECT_FALSE(action->icon().isNull()) << key;
    }
    // With Notify on, the Email button starts on its on picture; the pager starts on its plain
    // one.
    EXPECT_EQ(w.ToolbarButton("Email")->property("image").toString(), "EmailOn");
    EXPECT_EQ(w.ToolbarButton("Pager")->property("image").toString(), "Page");
    const QImage on = w.ToolbarButton("Email")->icon().pixmap(24).toImage();
    // Hiding the button switches mail off, so both the picture name and the rendered pixels
    // change.
    w.MenuItem("Show &Email Button")->trigger();  // hidden: its alert goes off
    EXPECT_EQ(w.ToolbarButton("Email")->property("image").toString(), "Email");
    EXPECT_NE(w.ToolbarButton("Email")->icon().pixmap(24).toImage(), on);
    // SetButtonImage switches the picture by name, here to the pager's stop picture.
    w.SetButtonImage("Pager", "PageStop");
    EXPECT_EQ(w.ToolbarButton("Pager")->property("image").toString(), "PageStop");
    // One size for the whole bar.
    EXPECT_EQ(w.Controls().Toolbar1->iconSize(), QSize(icons::kToolbarPicture, icons::kToolbarPicture));
    // Every picture the window can switch to must exist in the set, even those not shown right
    // now.
    for (const char* name : {"Speech", "SpeechOn", "Email", "EmailOn", "Page", "PageOn", "PageStop", "Handset",
                             "Previous", "Next", "Memo"})
        EXPECT_TRUE(icons::HasPicture(name)) << name;
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_FALSE(icons::ApplicationIcon(icons::Program::Reports).isNull());
    EXPECT_FALSE(icons::ApplicationIcon(icons::Program::Wizard).isNull());
}

TEST_F(fMainScreen, HelpMenuOpensTheContentsAndTheSearchPage) {
    std::vector<std::string> opened;
    // Records only the file name after the last slash; with no slash rfind gives npos, npos + 1
    // wraps to 0, and the whole path is kept.
    platform::SetHelpOpener([&opened](const std::string& path) {
        opened.push_back(path.substr(path.rfind('/') + 1));
        return true;
    });
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    w.MenuItem("&Contents")->trigger();
    w.MenuItem("&Search For Help On...")->trigger();
    // Put back straight away so no later test opens real help pages.
    platform::SetHelpOpener(nullptr);
    // The pages the build places beside the programs.
    EXPECT_EQ(opened, (std::vector<std::string>{"contents.html", "search.html"}));
}

TEST_F(fMainScreen, AboutIsOneWindowAndEscClosesIt) {
    UseFixture("Quorvane-serial4.ini");
    fMain& w = Load();
    // The About window is found among the visible top-level widgets as a frmSplash.
    w.MenuItem("&About")->trigger();
    frmSplash* first = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<frmSplash*>(top); about && about->isVisible()) first = about;
    ASSERT_NE(first, nullptr);
    // A second About must bring back the same window instead of opening another one.
    w.MenuItem("&About")->trigger();
    int open = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<frmSplash*>(top) && top->isVisible()) ++open;
    EXPECT_EQ(open, 1);
    // Esc on the close button closes the window; processEvents lets the close take effect before
    // the windows are counted again.
    QTest::keyClick(first->cmdClose, Qt::Key_Escape);
    QApplication::processEvents();
    open = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<frmSplash*>(top) && top->isVisible()) ++open;
    EXPECT_EQ(open, 0);
}

TEST(frmMsgBoxWindow, AStandardSetShowsTheOwnBoxWithoutMinimiseOrMaximise) {
    std::vector<std::string> captions;
    Qt::WindowFlags flags;
    // The runner gets the box in place of its modal run, records the button captions and window
    // flags, then closes it.
    SetMsgBoxRunner([&](frmMsgBox& box) {
        for (QPushButton* button : box.btnAction) captions.push_back(button->text().toStdString());
        flags = box.windowFlags();
        box.reject();  // the close box
    });
    // Style 4 gives the buttons Yes and No; a close by the close box makes Msg return 0.
    EXPECT_EQ(Msg("Stop processing calls?", 4, "Processing", kQuestion), 0);
    // Cleared so later boxes run normally again.
    SetMsgBoxRunner(nullptr);
    EXPECT_EQ(captions, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

}  // namespace
}  // namespace mainwindow
