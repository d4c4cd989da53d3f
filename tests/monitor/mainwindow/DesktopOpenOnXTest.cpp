// Help pages, the reverse lookup's web page and the data folder on a
// desktop with a window manager (scripts/x-desktop.sh) whose opener
// (xdg-open, a stand-in first on PATH) ends with the status it is given:
// 3 is xdg-open's "no method available", a desktop with xdg-utils and no
// browser or file browser. What counts is the box the X server shows, or
// that none comes.
#include "MainWindowFixture.h"

#include "common/DataFolders.h"
#include "platform/Help.h"
#include "tests/support/PlantedOpener.h"

#include <QAction>
#include <QProcess>

namespace mainwindow {
namespace {

class DesktopOpenOnX : public MainWindowFixture {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        MainWindowFixture::SetUp();
        UseFixture("Quorvane-serial4.ini");
        opener_ = std::make_unique<qvtest::PlantedOpener>();
    }
    void TearDown() override {
        opener_.reset();
        MainWindowFixture::TearDown();
    }

    fMain& Shown() {
        fMain& w = Load();
        EXPECT_TRUE(qvtest::WaitFor([&] { return x_.ActiveWindow() == w.winId(); }, 5000));
        return w;
    }

    static void ReverseLookup(fMain& w) {
        ASSERT_TRUE(w.PrepareListPopup(0));
        w.MenuItem("&Reverse Number Lookup")->trigger();
    }

    static void Keys(const char* keys) { QProcess::execute("xdotool", {"key", "--delay", "50", keys}); }

    std::unique_ptr<qvtest::PlantedOpener> opener_;
    qvtest::XServerView x_;
};

// An opener that ends with 0 opened the page; any other status says the
// page did not open, and the window says so.
TEST_F(DesktopOpenOnX, F1SaysWhichPageTheDesktopCouldNotOpen) {
    Shown();
    const std::string page = platform::HelpTopicPath(platform::HelpTopic::Contents);
    const auto box = opener_->BoxWhenNothingOpened([] { Keys("F1"); }, page);
    ASSERT_TRUE(box.has_value()) << "no box on the screen";
    EXPECT_EQ(box->title, "Help");
    EXPECT_EQ(box->text, "The help page could not be opened:\r\n" + page);
}

TEST_F(DesktopOpenOnX, TheReverseLookupSaysWhenNoBrowserTookItsPage) {
    fMain& w = Shown();
    AddCall("Petra Lindqvo", "(555) 123-4567");
    const std::string url = "http://www.whitepages.com/number/5551234567/";
    const auto box = opener_->BoxWhenNothingOpened([&] { ReverseLookup(w); }, url);
    ASSERT_TRUE(box.has_value()) << "no box on the screen";
    EXPECT_EQ(box->title, "Error");
    EXPECT_EQ(box->text.rfind("Error 5: The web browser could not open " + url +
                                  "\r\nin Form fMain procedure mWhitepages_Click.\r\n", 0),
              0u)
        << box->text;
}

TEST_F(DesktopOpenOnX, TheDataFolderCommandSaysWhenNoFileBrowserTookTheFolder) {
    fMain& w = Shown();
    const std::string folder = DataFolders::DataPath();
    const auto box = opener_->BoxWhenNothingOpened([&] { w.MenuItem("Open &Data and Logs Folder")->trigger(); }, folder);
    ASSERT_TRUE(box.has_value()) << "no box on the screen";
    EXPECT_EQ(box->title, DataFolders::kApplicationTitle);
    EXPECT_EQ(box->text, "The Data and Logs folder could not be opened:\r\n" + folder);
}

}  // namespace
}  // namespace mainwindow
