#pragma once
// The main window of a run on a fake unit with the dialer behind its
// seams: the modem port in memory (or the machine's, on a pty), the page
// state and the dial-format answer set by the test, the boxes scripted.
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/dialing/window/DialingParts.h"
#include "monitor/phonebook/dialing/window/Dialer.h"
#include "monitor/phonebook/window/MainWindowHost.h"
#include "monitor/phonebook/window/Phonebook.h"
#include "monitor/phonebook/window/ScreenPop.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/mainwindow/FakeUnitDriver.h"
#include "monitor/devices/testing/DeviceTestSupport.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dialing::testing {

// The modem port in memory: the bytes with their ticks, and every DTR
// switch and close in order with them ("ATDT...\r", "DTR on", "close").
class FakeModemLink final : public devtest::FakeSerialLink {
public:
    FakeModemLink() { open = false; }
    bool DataTerminalReady() override { return dtr; }
    void SetDataTerminalReady(bool on) override {
        dtr = on;
        events.push_back(on ? "DTR on" : "DTR off");
    }
    void Write(std::string_view bytes) override {
        FakeSerialLink::Write(bytes);
        if (open) events.emplace_back(bytes);
    }
    void Close() override {
        FakeSerialLink::Close();
        events.push_back("close");
    }
    bool dtr = true;
    std::vector<std::string> events;
};

class DialingTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(QString::fromStdString(DataFolders::DataPath())).removeRecursively();
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        std::remove(platform::userstore::StorePath(DataFolders::kApplicationTitle).c_str());
        qvtest::WriteFile(ini_, qvtest::DataFile("dialing/Quorvane-dialing.ini"));
        mainwindow::BalloonTips::SetTrayAvailableForTesting(1);
        clock_.Set(2026, 3, 14, 10, 0, 0);
    }
    void TearDown() override {
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mainwindow::BalloonTips::SetTrayAvailableForTesting(-1);
    }

    void Set(const std::string& section, const std::string& key, const std::string& value) {
        platform::profile::WriteString(ini_, section, key, value);
    }
    std::string Stored(const std::string& section, const std::string& key) {
        return platform::profile::ReadString(ini_, section, key, "(none)", 100);
    }

    // The services the dialer runs with: the fake modem unless realModem
    // (then the port makeModem_ gives, when set).
    DialingServices Services() {
        DialingServices services;
        if (realModem_) {
            services.CreateModemLink = makeModem_;
        } else {
            services.CreateModemLink = [this] {
                auto link = std::make_unique<FakeModemLink>();
                link->openResults = openResults_;
                modem_ = link.get();
                return link;
            };
        }
        if (formatAnswer_) {
            services.AskDialFormat = [this](QWidget*, const std::string& digits) {
                asked_.push_back(digits);
                return *formatAnswer_;
            };
        }
        return services;
    }

    // The main window's seams with the dialer on Services().
    mainwindow::fMainSeams Wired() {
        mainwindow::fMainSeams seams;
        seams.CreateSerialDriver = [this](devices::DriverEvents&) {
            return std::make_unique<mainwindow::testing::FakeUnitDriver>(driverLog_, false);
        };
        // The alerts' answer whether a page holds the modem.
        seams.PagingInProgress = [this](mainwindow::fMain&) { return paging_; };
        InstallDialing(seams, phonebookwindow::InstallPhonebook(seams), Services());
        return seams;
    }
    mainwindow::fMain& Load(mainwindow::fMainSeams seams) {
        main_ = std::make_unique<mainwindow::fMain>(ini_, std::move(seams));
        main_->Form_Load();
        return *main_;
    }
    mainwindow::fMain& Load() { return Load(Wired()); }
    Dialer& TheDialer() { return Dialer::Of(*phonebookwindow::HostOn(*main_)); }
    // The main window's dial command, as the caller list and the LCD view call it.
    void DialFromMainWindow(const std::string& number, const std::string& name) { main_->DialNumber(number, name); }
    std::vector<std::string> BoxTitles() const {
        std::vector<std::string> titles;
        for (const auto& box : boxes_.shown()) titles.push_back(box.title + "|" + box.text);
        return titles;
    }

    const std::string ini_ = DataFolders::DataPath() + "/Quorvane.ini";
    platform::testing::ScriptedMessageBoxes boxes_;
    platform::testing::FakeClock clock_;
    mainwindow::testing::DriverLog driverLog_;
    std::unique_ptr<mainwindow::fMain> main_;
    FakeModemLink* modem_ = nullptr;
    std::deque<devices::SerialOpenError> openResults_;
    bool realModem_ = false;
    std::function<std::unique_ptr<devices::SerialLink>()> makeModem_;
    bool paging_ = false;
    std::optional<std::string> formatAnswer_;
    std::vector<std::string> asked_;
};

}  // namespace dialing::testing
