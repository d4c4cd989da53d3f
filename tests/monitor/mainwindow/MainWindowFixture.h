#pragma once
// A main window loaded from a fixture settings file, with a fake unit
// driver and the test clock and boxes; shared by the main window's tests.
#include "FakeUnitDriver.h"
#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/mainwindow/CallerListModel.h"
#include "monitor/mainwindow/fMain.h"

#include <QTreeView>
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace mainwindow {

using testing::DriverLog;
using testing::FakeUnitDriver;

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder must exist before UseFixture or Set can write the settings file into it.
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        std::remove(iniPath_.c_str());
        std::remove(platform::userstore::StorePath(DataFolders::kApplicationTitle).c_str());
        BalloonTips::SetTrayAvailableForTesting(1);
    }
    void TearDown() override {
        // The window's drivers hold log_ by reference, and log_ is declared after window_, so it
        // is destroyed first. The window must therefore go here before the members do.
        window_.reset();
        BalloonTips::SetTrayAvailableForTesting(-1);
    }

    // This replaces the whole file, so a Set made before it is lost.
    void UseFixture(const std::string& name) { qvtest::WriteFile(iniPath_, qvtest::DataFile("mainwindow/" + name)); }
    void Set(const std::string& section, const std::string& key, const std::string& value) {
        platform::profile::WriteString(iniPath_, section, key, value);
    }
    std::string Ini(const std::string& section, const std::string& key) {
        return platform::profile::ReadString(iniPath_, section, key, "<none>", 100);
    }
    std::string User(const std::string& section, const std::string& key) {
        return platform::userstore::ReadOr(DataFolders::kApplicationTitle, section, key, "<none>");
    }

    // Any other hooks in seams are kept, but these three are always replaced. The Ethernet
    // driver's port never opens.
    fMain& Load(bool portOpens = true, bool erasesForever = false, fMainSeams seams = {}) {
        seams.CreateSerialDriver = [this, portOpens, erasesForever](devices::DriverEvents&) {
            ++driversMade_;
            return std::make_unique<FakeUnitDriver>(log_, false, portOpens, erasesForever);
        };
        seams.CreateEthernetDriver = [this, erasesForever](devices::DriverEvents&) {
            ++driversMade_;
            return std::make_unique<FakeUnitDriver>(log_, true, false, erasesForever);
        };
        seams.ReloadHistory = [this](fMain&) { ++reloads_; };
        window_ = std::make_unique<fMain>(iniPath_, std::move(seams), "unit=0A12");
        window_->Form_Load();
        return *window_;
    }

    int TotalColumnWidth() const {
        int total = 0;
        for (int c = 0; c < CallerListModel::ColumnCount; ++c) total += window_->Controls().ListView1->columnWidth(c);
        return total;
    }
    // The columns fill the list's width but for the gaps the layout leaves
    // (60 twips a column), with no scroll bar across.
    bool ColumnsFillTheList() const {
        const int client = window_->Controls().ListView1->viewport()->width();
        // The slack is 8 * 4 + 8 = 40 pixels. For example, a 700-pixel viewport passes with column
        // widths totalling 660 to 700.
        return TotalColumnWidth() <= client && TotalColumnWidth() >= client - 8 * 4 - 8;
    }

    void AddCall(const std::string& name, const std::string& number, const std::string& line = "1") {
        // The row goes straight into the list model, with no driver or log involved.
        window_->Controls().Calls->AddRow({line, name, number, "01/05   03:04pm", "In", "", "", ""});
    }

    const std::string iniPath_ = DataFolders::DataPath() + "/Quorvane.ini";
    platform::testing::ScriptedMessageBoxes boxes_;
    platform::testing::FakeClock clock_;
    std::unique_ptr<fMain> window_;
    DriverLog log_;
    int driversMade_ = 0;
    int reloads_ = 0;
};

}  // namespace mainwindow
