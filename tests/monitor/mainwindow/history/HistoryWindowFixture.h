#pragma once
// A main window with the call history's parts behind its seams and a unit
// that answers a download with the records the test gives it; the test
// clock stands at 06/15/2026 10:00am, the boxes are scripted.
#include "common/DataFolders.h"
#include "monitor/mainwindow/history/CallHistorySeams.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/core/startup/RunPaths.h"
#include "monitor/devices/DriverEvents.h"
#include "monitor/devices/UnitDriver.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace historywindow::testing {

// What the unit was asked and what it holds.
struct UnitLog {
    std::vector<std::string> calls;  // "Download", "ClearMem"
    std::string records;             // what a download sends, CR LF after each
    bool is2802 = false;
    bool portOpens = true;  // a closed port sends nothing on a download
    bool busy = false;      // a close waits while the driver is busy
    bool erasing = false;   // an erase asked and not yet answered
    std::uint64_t erasesConfirmed = 0;
    bool answersErase = true;  // false: an erase stays unanswered until the test answers it
    // Called as each download is asked, before the records are sent.
    std::function<void(int download)> onDownload;
};

// Sends its records at once, as the Ethernet driver's download returns
// only after the CallLogs event.
class StoringUnit final : public devices::UnitDriver {
public:
    StoringUnit(devices::DriverEvents& events, UnitLog& log, bool ethernet)
        : events_(events), log_(log), ethernet_(ethernet) {}

    bool IsEthernet() const override { return ethernet_; }
    void SetHardware(int) override {}
    void SetBoxName(const std::string&) override {}
    void SetExtraInit(const std::string&) override {}
    void InitBox() override {}
    void Download() override {
        log_.calls.push_back("Download");
        if (log_.onDownload) log_.onDownload(static_cast<int>(std::count(log_.calls.begin(), log_.calls.end(), "Download")));
        if (!PortOpen()) return;
        std::string records = log_.records;
        events_.CallLogs(records);
    }
    bool Is2802() const override { return log_.is2802; }
    void ClearMem() override {
        log_.calls.push_back("ClearMem");
        if (log_.answersErase) ++log_.erasesConfirmed;
        else log_.erasing = true;
    }
    bool Erasing() const override { return log_.erasing; }
    std::uint64_t ErasesConfirmed() const override { return log_.erasesConfirmed; }
    void CommPort(int) override {}
    bool PortOpen() const override { return ethernet_ || log_.portOpens; }
    bool Busy() const override { return log_.busy; }

private:
    devices::DriverEvents& events_;
    UnitLog& log_;
    bool ethernet_;
};

class HistoryWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(QString::fromStdString(DataFolders::DataPath())).removeRecursively();
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        std::remove(platform::userstore::StorePath(DataFolders::kApplicationTitle).c_str());
        modMain::SetCallLogPath("");
        qvtest::WriteFile(ini_, qvtest::DataFile("history/Quorvane-whozz2.ini"));
        mainwindow::BalloonTips::SetTrayAvailableForTesting(1);
        clock_.Set(2026, 6, 15, 10, 0, 0);
    }
    void TearDown() override {
        window_.reset();
        mainwindow::BalloonTips::SetTrayAvailableForTesting(-1);
    }

    void Set(const std::string& section, const std::string& key, const std::string& value) {
        platform::profile::WriteString(ini_, section, key, value);
    }

    mainwindow::fMain& Load(mainwindow::fMainSeams seams = {}) {
        InstallCallHistory(seams);
        seams.CreateSerialDriver = [this](devices::DriverEvents& events) {
            return std::make_unique<StoringUnit>(events, unit_, false);
        };
        seams.CreateEthernetDriver = [this](devices::DriverEvents& events) {
            return std::make_unique<StoringUnit>(events, unit_, true);
        };
        window_ = std::make_unique<mainwindow::fMain>(ini_, std::move(seams), "");
        window_->Form_Load();
        QApplication::processEvents();
        return *window_;
    }

    std::vector<std::string> ListNames() const {
        std::vector<std::string> names;
        for (int row = 0; row < window_->Controls().Calls->Count(); ++row) names.push_back(window_->Controls().Calls->Row(row).name);
        return names;
    }

    const std::string ini_ = DataFolders::DataPath() + "/Quorvane.ini";
    const std::string log_ = DataFolders::DataPath() + "/CallLogs.txt";
    platform::testing::ScriptedMessageBoxes boxes_;
    platform::testing::FakeClock clock_;
    UnitLog unit_;
    std::unique_ptr<mainwindow::fMain> window_;
};

}  // namespace historywindow::testing
