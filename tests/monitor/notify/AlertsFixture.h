/*
 * Builds the main window with its real alert parts behind the seams, on a fake clock, a fake
 * speech engine, a fake sound player and scripted message boxes, so alert tests can drive it
 * directly. SetUp rebuilds the data folder and copies in the sample settings file. Load then wires
 * the alert services: the mail hand-off, the mail-now call and the caller lookup only record into
 * the fixture's fields, and the modem link can record into modem_. Load installs these services as
 * seams, builds and loads the window, and fetches the alert parts into parts_. Tests must call
 * Load before they use window_ or parts_.
 */
#pragma once
// The main window with the real alerts behind its seams, on a fake clock,
// a fake speech engine and sound player, scripted boxes and the alerts'
// settings file; the e-mail hand-off and the phonebook lookup record what
// they are given.
#include "monitor/mainwindow/fMain.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"

#include "common/DataFolders.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/alerts/window/AlertParts.h"
#include "monitor/notify/popup/frmMessenger.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeAudio.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace notify::testing {

// A modem port that keeps what is written to it.
class RecordingLink final : public devices::SerialLink {
public:
    // written points at the fixture's modem_ string, which must outlive the link.
    explicit RecordingLink(std::string* written) : written_(written) {}
    // Open always succeeds and records the port number, and Configure records the baud, so modem_
    // shows the calls in the order they were made.
    devices::SerialOpenError Open(int port, std::string&) override {
        open_ = true;
        *written_ += "<open " + std::to_string(port) + ">";
        return devices::SerialOpenError::None;
    }
    // "<close>" is written only while the link is open, so a second Close adds nothing.
    void Close() override {
        if (open_) *written_ += "<close>";
        open_ = false;
    }
    bool IsOpen() const override { return open_; }
    void Configure(const devices::SerialSettings& s) override { *written_ += "<" + std::to_string(s.baud) + ">"; }
    void Write(std::string_view bytes) override { *written_ += std::string(bytes); }
    // No input ever arrives, so code that waits for modem answers only ever sees silence.
    bool ReadChar(char&) override { return false; }
    bool HasInput() override { return false; }
    void ClearInput() override {}

private:
    std::string* written_;
    bool open_ = false;
};

struct MailCall {
    std::string line, number, name;
};

class AlertsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts with an emptied data folder, no user store file and a fresh copy of the
        // sample settings file.
        QDir(QString::fromStdString(DataFolders::DataPath())).removeRecursively();
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        std::remove(platform::userstore::StorePath(DataFolders::kApplicationTitle).c_str());
        qvtest::WriteFile(ini_, qvtest::DataFile("notify/Quorvane-alerts.ini"));
        // Forces the tray to report itself available; TearDown hands the choice back with -1.
        mainwindow::BalloonTips::SetTrayAvailableForTesting(1);
        // Fixes the clock at the moment the tests' stamps and LCD times are written for.
        clock_.Set(2024, 12, 15, 9, 12, 0);
        PopupStack::Reset();
    }
    void TearDown() override {
        // The window is destroyed first, then queued deferred deletes are run, so none of its Qt
        // objects outlive the test.
        window_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mainwindow::BalloonTips::SetTrayAvailableForTesting(-1);
    }

    void Set(const std::string& section, const std::string& key, const std::string& value) {
        platform::profile::WriteString(ini_, section, key, value);
    }
    std::string Ini(const std::string& section, const std::string& key) {
        return platform::profile::ReadString(ini_, section, key, "<none>", 100);
    }

    // Loads the window; modemOnPty leaves the modem on the machine's port
    // (a test's pty), else it records into modem_.
    mainwindow::fMain& Load(bool modemOnPty = false) {
        AlertServices services;
        // Records each mail and then runs onMail_, if set, so a test can see what else had
        // happened at that moment.
        services.MailThis = [this](const std::string& line, const std::string& number,
                                   const std::string& name) {
            mails_.push_back({line, number, name});
            if (onMail_) onMail_();
        };
        // Only counts the request and reports success.
        services.MailNow = [this] {
            ++mailNows_;
            return true;
        };
        services.LookupCaller = [this](const std::string& digits, const std::string& name,
                                       const std::string& first, const std::string& last) {
            lookups_.push_back(digits + "|" + name + "|" + first + "|" + last);
        };
        // Without the flag every modem link records into modem_; with it CreateModemLink is left
        // unset.
        if (!modemOnPty)
            services.CreateModemLink = [this] { return std::make_unique<RecordingLink>(&modem_); };
        mainwindow::fMainSeams seams;
        // The services go into the seams before the window is built, and the seams are moved into
        // the window.
        InstallAlertSeams(seams, services);
        window_ = std::make_unique<mainwindow::fMain>(ini_, std::move(seams));
        window_->Form_Load();
        // This machine may have no sound device; the tests say whether it has.
        mainwindow::fMainTestAccess::Settings(*window_).SoundCardPresent = true;
        // parts_ points into the window and is valid only until window_ is reset.
        parts_ = AlertPartsOf(*window_);
        return *window_;
    }

    mainwindow::CallAlert Call(const std::string& line, const std::string& number, const std::string& name) {
        mainwindow::CallAlert call;
        call.line = line;
        call.number = number;
        call.name = name;
        // Every call gets the same stamp and is marked incoming.
        call.stamp = "Dec 15, 2024  09:12am";
        call.inOut = "In";
        return call;
    }

    std::string ButtonImage(const std::string& key) {
        // The toolbar button's "image" property names the picture it shows.
        return window_->ToolbarButton(key)->property("image").toString().toStdString();
    }

    // Lives in the data folder that SetUp rebuilds for each test.
    const std::string ini_ = DataFolders::DataPath() + "/Quorvane.ini";
    platform::testing::ScriptedMessageBoxes boxes_;
    platform::testing::FakeClock clock_;
    platform::testing::FakeSoundPlayer sound_;
    platform::testing::FakeSpeechEngine engine_;
    std::unique_ptr<mainwindow::fMain> window_;
    AlertParts* parts_ = nullptr;
    std::vector<MailCall> mails_;
    std::function<void()> onMail_;
    int mailNows_ = 0;
    std::vector<std::string> lookups_;
    std::string modem_;
};

}  // namespace notify::testing
