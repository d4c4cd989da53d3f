// The settings dialog on a desktop with a window manager and a tray host
// (scripts/x-desktop.sh), opened with F2 and applied with Alt+A as a user
// does, the keys typed on the X server: what its pages show and what the
// Apply leaves in the settings file and the running program; and its
// Edit of the block list with a desktop whose opener (a stand-in) ends
// with the status it is given.
#include "tests/monitor/notify/settings/window/ConfigFixture.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "tests/support/PlantedOpener.h"
#include "tests/support/XServerView.h"

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace settingsdialog::testing {
namespace {

using qvtest::XServerView;

class SettingsOnX : public ConfigFixture {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        ConfigFixture::SetUp();
        // The desktop's own tray host decides, not a pinned answer.
        mainwindow::BalloonTips::SetTrayAvailableForTesting(-1);
    }

    static void Keys(const char* keys) { QProcess::execute("xdotool", {"key", "--delay", "50", keys}); }

    bool Active(const QWidget& w) const { return x.Viewable(w) && x.ActiveWindow() == w.winId(); }

    // F2 on the main window: the dialog, shown and active.
    Config* PressF2(mainwindow::fMain& w) {
        if (!qvtest::WaitFor([&] { return Active(w); }, 5000)) return nullptr;
        Keys("F2");
        qvtest::WaitFor([&] { return Config::Instance() && Active(*Config::Instance()); }, 5000);
        return Config::Instance();
    }

    // Alt+A, and the Apply carried out to its end.
    bool PressAltA(Config& c) {
        bool applied = false;
        // Connected after the dialog's own handler, so it runs after Apply.
        const auto done = QObject::connect(c.OKbutton, &QPushButton::clicked, [&applied] { applied = true; });
        Keys("alt+a");
        const bool ok = qvtest::WaitFor([&] { return applied; }, 5000);
        QObject::disconnect(done);
        return ok;
    }

    bool PressEscape() {
        Keys("Escape");
        return qvtest::WaitFor([] { return Config::Instance() == nullptr; }, 5000);
    }

    void ShowPage(Config& c, const char* page, const char* picture) {
        c.SelectTab(page);
        qvtest::HoldsFor([] { return true; }, 300);  // drawn
        EXPECT_TRUE(XServerView::SaveScreen(picture));
    }

    XServerView x;
};

// F2 while the monitor still starts, before the main window has made its
// speech object: the Speech page shows the stored voice, volume and speed,
// and an Apply the user did not touch leaves them in the file and in the
// speech object the window then makes.
TEST_F(SettingsOnX, AnApplyWhileTheMonitorStartsKeepsTheStoredSpeech) {
    Set("Ports", "HardwareName", "Whozz Calling 4/8 Deluxe (Ethernet)");
    Set("Options", "SpeechVolume", "80");
    Set("Options", "SpeechSpeed", "3");
    Set("Options", "SpeechSapiVersion", "5");
    Set("Options", "SpeechVoiceName", "Kurt");
    struct {
        bool speechMade = true;
        int voices = -1;
        std::string voice;
        int volume = -1, speed = -1;
        bool applied = false, closed = false;
    } early;
    beforeSpeech_ = [&](mainwindow::fMain& w) {
        notify::AlertParts* alerts = notify::AlertPartsOf(w);
        early.speechMade = alerts && alerts->SpeechEngine() != nullptr;
        Config* c = PressF2(w);
        if (!c) return;
        ShowPage(*c, "Speech", "settings-speech-opened-at-start");
        early.voices = c->cboVoices->count();
        early.voice = c->cboVoices->currentText().toStdString();
        early.volume = c->SliderVolume->value();
        early.speed = c->SliderSpeed->value();
        early.applied = PressAltA(*c);
        early.closed = PressEscape();
    };
    LoadWindow();
    EXPECT_FALSE(early.speechMade);
    ASSERT_TRUE(early.applied) << "the dialog opened with F2 and Alt+A applied it";
    EXPECT_TRUE(early.closed);
    EXPECT_EQ(early.voices, 2);
    EXPECT_EQ(early.voice, "Kurt");
    EXPECT_EQ(early.volume, 80);
    EXPECT_EQ(early.speed, 3);

    EXPECT_EQ(Ini("Options", "SpeechVolume"), "80");
    EXPECT_EQ(Ini("Options", "SpeechSpeed"), "3");
    EXPECT_EQ(Ini("Options", "SpeechVoiceName"), "Kurt");
    notify::clsSpeech* speech = parts_->SpeechEngine();
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->Volume(), 80);
    EXPECT_EQ(speech->Speed(), 3);
    mainwindow::fMainTestAccess::Settings(*window_).Speech = true;
    parts_->Finalize(Call("1", "(555) 123-4567", "John Smith"));
    ASSERT_FALSE(engine_.spoken.empty());
    EXPECT_EQ(engine_.spoken.back().volume, 80);
    EXPECT_EQ(engine_.spoken.back().voice, "Kurt");
}

// No [Options] ClickX: the close box hides the window in the tray, so the
// Options page shows that, and an Apply the user did not touch keeps it so.
TEST_F(SettingsOnX, TheOptionsPageShowsWhatTheCloseBoxDoes) {
    platform::profile::WriteString(ini_, "Options", "ClickX", std::nullopt);
    mainwindow::fMain& w = LoadWindow();
    Config* c = PressF2(w);
    ASSERT_NE(c, nullptr) << "F2 opened the dialog";
    ShowPage(*c, "Options", "settings-options-close-box");
    EXPECT_TRUE(c->oClickX[1]->isChecked()) << "\"[X] Minimize To System Tray\"";
    EXPECT_FALSE(c->oClickX[0]->isChecked()) << "\"[X] Exit program\"";
    ASSERT_TRUE(PressAltA(*c));
    EXPECT_EQ(Ini("Options", "ClickX"), "<none>");
    ASSERT_TRUE(PressEscape());

    ASSERT_TRUE(qvtest::WaitFor([&] { return Active(w); }, 5000));
    XServerView::CloseBox(w);
    EXPECT_TRUE(qvtest::WaitFor([&] { return !x.Viewable(w); }, 3000)) << "hidden in the tray";
    EXPECT_FALSE(w.Exiting());
    EXPECT_FALSE(w.Unloading());
}

// Edit hands the block list to the desktop's opener; one that ends with 3
// ("no method available": no editor for text files) leaves the dialog to
// say so.
TEST_F(SettingsOnX, EditSaysWhenNoEditorTookTheBlockList) {
    desktopEditor_ = true;
    qvtest::PlantedOpener opener;
    const std::string path = DataFolders::DataPath() + "/block.txt";
    qvtest::WriteFile(path, "5551234567\r\n");
    Config& c = Open();
    c.SelectTab("Blocking");
    c.show();
    c.activateWindow();
    ASSERT_TRUE(qvtest::WaitFor([&] { return Active(c); }, 5000));
    const auto box = opener.BoxWhenNothingOpened([&] { c.cmdBlockRange[1]->click(); }, path);
    ASSERT_TRUE(box.has_value()) << "no box on the screen";
    EXPECT_EQ(box->title, "Block Entire Number Range");
    EXPECT_EQ(box->text, "The block list could not be opened in an editor:\r\n" + path);
}

}  // namespace
}  // namespace settingsdialog::testing
