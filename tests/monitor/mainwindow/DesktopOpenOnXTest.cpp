// Help pages and the reverse lookup's web page on a desktop with a window
// manager (scripts/x-desktop.sh) whose opener (xdg-open, a stand-in first
// on PATH) ends with the status it is given: 3 is xdg-open's "no method
// available", a desktop with xdg-utils and no browser. What counts is the
// box the X server shows, or that none comes.
#include "MainWindowFixture.h"

#include "platform/Help.h"
#include "tests/support/XServerView.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

namespace mainwindow {
namespace {

using qvtest::XServerView;

// What the X server showed of a box, and the box closed.
struct ShownBox {
    bool viewable = false;
    std::string title, text;
};

class DesktopOpenOnX : public MainWindowFixture {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        MainWindowFixture::SetUp();
        UseFixture("Quorvane-serial4.ini");
        path_ = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(openerDir_.path()) + ":" + path_);
        windowBoxes_ = platform::MakeWindowBoxes();
        platform::SetMessageBoxes(windowBoxes_.get());
    }
    void TearDown() override {
        platform::SetMessageBoxes(&boxes_);
        if (!path_.isEmpty()) qputenv("PATH", path_);
        MainWindowFixture::TearDown();
    }

    // The desktop's opener: notes what it was handed, then ends with status.
    void Opener(int status) {
        std::filesystem::remove(Handed());
        const std::string script = openerDir_ / "xdg-open";
        qvtest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Handed() + "'\nexit " +
                                      std::to_string(status) + "\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    std::string Handed() const { return openerDir_ / "handed"; }
    std::string HandedText() const {
        return std::filesystem::exists(Handed()) ? qvtest::ReadFile(Handed()) : std::string();
    }

    fMain& Shown() {
        fMain& w = Load();
        EXPECT_TRUE(qvtest::WaitFor([&] { return x_.ActiveWindow() == w.winId(); }, 5000));
        return w;
    }

    // Runs command, then waits for the first box the X server shows and
    // closes it (OK, or Abort); nullopt when none came once the opener was
    // handed `handed` and ended: within 10 s when one is expected, else
    // while the window went on for 2 s.
    std::optional<ShownBox> BoxAfter(const std::function<void()>& command, const std::string& handed,
                                     bool expected) {
        std::optional<ShownBox> seen;
        QTimer watch;
        watch.setInterval(20);
        // The box runs a loop of its own: the watch looks at it from there.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !x_.Viewable(*box) || seen) return;
            seen = ShownBox{true, box->windowTitle().toStdString(), box->text().toStdString()};
            for (QAbstractButton* button : box->buttons()) {
                const auto which = box->standardButton(button);
                if (which == QMessageBox::Ok || which == QMessageBox::Abort) button->click();
            }
        });
        watch.start();
        command();
        // The opener is done once it noted the page; a box it causes comes
        // from the window's event loop after that.
        EXPECT_TRUE(qvtest::WaitFor([&] { return HandedText() == handed + "\n"; }, 10000)) << HandedText();
        qvtest::WaitFor([&] { return seen.has_value(); }, expected ? 10000 : 2000);
        return seen;
    }

    static void ReverseLookup(fMain& w) {
        ASSERT_TRUE(w.PrepareListPopup(0));
        w.MenuItem("&Reverse Number Lookup")->trigger();
    }

    static void Keys(const char* keys) { QProcess::execute("xdotool", {"key", "--delay", "50", keys}); }

    qvtest::TempDir openerDir_;
    QByteArray path_;
    std::unique_ptr<platform::MessageBoxService> windowBoxes_;
    XServerView x_;
};

// An opener that ends with 0 opened the page; any other status says the
// page did not open, and the window says so.
TEST_F(DesktopOpenOnX, F1SaysWhichPageTheDesktopCouldNotOpen) {
    Shown();
    const std::string page = platform::HelpTopicPath(platform::HelpTopic::Contents);
    for (const int status : {0, 3}) {
        SCOPED_TRACE("the opener ends with " + std::to_string(status));
        Opener(status);
        const auto box = BoxAfter([] { Keys("F1"); }, page, status != 0);
        if (status == 0) {
            EXPECT_FALSE(box.has_value()) << box->title << ": " << box->text;
            continue;
        }
        ASSERT_TRUE(box.has_value()) << "no box on the screen";
        EXPECT_EQ(box->title, "Help");
        EXPECT_EQ(box->text, "The help page could not be opened:\r\n" + page);
    }
}

TEST_F(DesktopOpenOnX, TheReverseLookupSaysWhenNoBrowserTookItsPage) {
    fMain& w = Shown();
    AddCall("Petra Lindqvo", "(555) 123-4567");
    const std::string url = "http://www.whitepages.com/number/5551234567/";
    for (const int status : {0, 3}) {
        SCOPED_TRACE("the opener ends with " + std::to_string(status));
        Opener(status);
        const auto box = BoxAfter([&] { ReverseLookup(w); }, url, status != 0);
        if (status == 0) {
            EXPECT_FALSE(box.has_value()) << box->title << ": " << box->text;
            continue;
        }
        ASSERT_TRUE(box.has_value()) << "no box on the screen";
        EXPECT_EQ(box->title, "Error");
        EXPECT_EQ(box->text.rfind("Error 5: The web browser could not open " + url +
                                      "\r\nin Form fMain procedure mWhitepages_Click.\r\n", 0),
                  0u)
            << box->text;
    }
}

}  // namespace
}  // namespace mainwindow
