#pragma once
// The main window with the real alerts, recording unit drivers and LAN
// start, the settings fixture file and the settings dialog opened on it
// with scripted questions and a table of serial ports.
#include "monitor/notify/mail/MailParts.h"
#include "tests/monitor/mainwindow/fMainTestAccess.h"
#include "monitor/notify/mail/window/MailSeams.h"
#include "monitor/notify/settings/window/Config.h"
#include "platform/testing/ScriptedStreamSocket.h"
#include "platform/testing/TableProbe.h"
#include "tests/monitor/notify/AlertsFixture.h"

#include <QApplication>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace settingsdialog::testing {

// A unit driver that writes down what it is told.
class RecordingDriver final : public devices::UnitDriver {
public:
    RecordingDriver(bool ethernet, std::vector<std::string>* log) : ethernet_(ethernet), log_(log) {}
    bool IsEthernet() const override { return ethernet_; }
    void SetHardware(int model) override { Note("Hardware " + std::to_string(model)); }
    void SetBoxName(const std::string& caption) override { Note("BoxName " + caption); }
    void SetExtraInit(const std::string& toggles) override { Note("ExtraInit " + toggles); }
    void SetIgnoreBlocked(bool on) override { Note(std::string("IgnoreBlocked ") + (on ? "1" : "0")); }
    void SetDebugHardware(bool on) override { Note(std::string("DebugHardware ") + (on ? "1" : "0")); }
    void InitBox() override { Note("InitBox"); }
    void ClearMem() override { Note("ClearMem"); }
    bool Erasing() const override { return false; }
    void CommPort(int port) override {
        Note("CommPort " + std::to_string(port));
        open_ = port > 0;
    }
    bool PortOpen() const override { return open_; }
    void SendUnitCommand(const std::string& command) override {
        if (open_) written += command;
    }
    void endc() override {
        Note("endc");
        open_ = false;
    }
    void stopc() override {
        Note("stopc");
        open_ = false;
    }
    void startc() override { Note("startc"); }
    void Send(const std::string& datagram) override {
        datagrams.push_back(datagram);
        if (onSend) onSend(datagram);
    }
    void SetGettingBlocks(bool on) override {
        getting_ = on;
        Note(std::string("GettingBlocks ") + (on ? "1" : "0"));
    }
    bool GettingBlocks() const override { return getting_; }
    void SetHost(devices::DriverHost* host) override { host_ = host; }
    // The unit's block list as the real drivers hand it to their host.
    void AnswerBlockList(const std::string& list) { host_->SetBlockListText(list); }
    void GetProperties(bool display) override { Note(std::string("GetProperties ") + (display ? "1" : "0")); }

    std::string written;
    std::vector<std::string> datagrams;
    // What the unit does when a datagram reaches it (answers, say).
    std::function<void(const std::string&)> onSend;
    // What happens while the driver carries out a command (a nested event).
    std::function<void(const std::string&)> onNote;

private:
    void Note(const std::string& what) {
        log_->push_back((ethernet_ ? "EL " : "") + what);
        if (onNote) onNote(what);
    }
    bool ethernet_;
    std::vector<std::string>* log_;
    bool open_ = false;
    bool getting_ = false;
    devices::DriverHost* host_ = nullptr;
};

class ConfigFixture : public notify::testing::AlertsFixture {
protected:
    void SetUp() override {
        AlertsFixture::SetUp();
        qvtest::WriteFile(ini_, qvtest::DataFile("notify/settings/Quorvane-settings.ini"));
        ports_.Set(1, platform::PortState::Free);
        ports_.Set(2, platform::PortState::Busy);
        ports_.Set(3, platform::PortState::Free);
    }
    void TearDown() override {
        if (dialog_) delete dialog_.data();
        AlertsFixture::TearDown();
        mail::SetSocketFactory(nullptr);
    }

    // The window on the fixture file as it is now, and the dialog on it.
    Config& Open() {
        LoadWindow();
        dialog_ = Config::Open(*window_, DialogSeams());
        return *dialog_;
    }

    // The window loaded on the fixture file as it is now; its "&Settings"
    // command opens the dialog with the test's seams. beforeSpeech_ runs
    // while the window loads, shown with its unit driver, just before the
    // speech object is made.
    mainwindow::fMain& LoadWindow() {
        mainwindow::fMainSeams seams;
        if (realMail_) {
            // The window's own outbox behind a server that never answers.
            mail::SetSocketFactory([] { return std::make_unique<platform::testing::ScriptedStreamSocket>(); });
            mail::InstallMailSeams(seams);
        }
        notify::InstallAlertSeams(seams, [this](mainwindow::fMain& w) {
            notify::AlertServices services;
            if (realMail_)
                services.MailThis = [&w](const std::string& line, const std::string& number, const std::string& name) {
                    mail::MailThis(w, line, number, name);
                };
            return services;
        });
        seams.CreateSerialDriver = [this](devices::DriverEvents&) {
            auto d = std::make_unique<RecordingDriver>(false, &driverLog_);
            serial_ = d.get();
            return std::unique_ptr<devices::UnitDriver>(std::move(d));
        };
        seams.CreateEthernetDriver = [this](devices::DriverEvents&) {
            auto d = std::make_unique<RecordingDriver>(true, &driverLog_);
            ethernet_ = d.get();
            return std::unique_ptr<devices::UnitDriver>(std::move(d));
        };
        seams.StartNetwork = [this](mainwindow::fMain&) { lan_.push_back("StartNet"); };
        seams.SayGoodbye = [this](mainwindow::fMain&) { lan_.push_back("Goodbye"); };
        seams.StartupDownload = [this](mainwindow::fMain& w) {
            if (beforeSpeech_) beforeSpeech_(w);
        };
        seams.OpenSettings = [this](mainwindow::fMain& w) { dialog_ = Config::Open(w, DialogSeams()); };
        window_ = std::make_unique<mainwindow::fMain>(ini_, std::move(seams));
        window_->Form_Load();
        mainwindow::fMainTestAccess::Settings(*window_).SoundCardPresent = true;
        parts_ = notify::AlertPartsOf(*window_);
        driverLog_.clear();
        lan_.clear();
        return *window_;
    }

    ConfigSeams DialogSeams() {
        ConfigSeams s;
        s.LocalIP = [] { return std::string("127.0.0.1"); };
        if (!desktopInputBox_) s.InputBox = [this](QWidget*, const std::string& prompt, const std::string& title, const std::string& def,
                            QPoint) -> std::optional<std::string> {
            questions_.push_back(title + "|" + def + "|" + prompt.substr(0, 20));
            if (answers_.empty()) return std::nullopt;
            std::optional<std::string> a = answers_.front();
            answers_.pop_front();
            return a;
        };
        s.ChooseColour = [this](QWidget*, std::int32_t) { return colour_; };
        // Each hook is filled once: the desktop's or the test's.
        ConfigSeams desktop;
        UseDesktopDialogs(desktop);
        if (desktopFolderDialog_) s.BrowseFolder = desktop.BrowseFolder;
        else s.BrowseFolder = [this](QWidget*, const std::string&, const std::string&) { return folder_; };
        if (desktopEditor_) s.OpenInEditor = desktop.OpenInEditor;
        else
            s.OpenInEditor = [this](const std::string& path, const platform::OpenFailed&) {
                edited_.push_back(path);
                return true;
            };
        s.Ports = tablePorts_ ? &ports_ : nullptr;
        if (desktopInputBox_) UseDesktopDialogs(s);
        return s;
    }

    std::vector<std::string> driverLog_;
    std::vector<std::string> lan_;
    RecordingDriver* serial_ = nullptr;
    RecordingDriver* ethernet_ = nullptr;
    platform::testing::TableProbe ports_;
    bool tablePorts_ = true;  // false: the machine's devices
    bool realMail_ = false;   // true: calls are queued in the window's outbox
    bool desktopInputBox_ = false;  // true: the desktop's box asks
    QPointer<Config> dialog_;
    std::deque<std::optional<std::string>> answers_;
    std::vector<std::string> questions_;
    std::optional<std::int32_t> colour_;
    std::optional<std::string> folder_;
    bool desktopFolderDialog_ = false;  // true: folders are chosen in the real dialog
    bool desktopEditor_ = false;        // true: the desktop's opener opens the block list
    std::vector<std::string> edited_;
    std::function<void(mainwindow::fMain&)> beforeSpeech_;
};

}  // namespace settingsdialog::testing
