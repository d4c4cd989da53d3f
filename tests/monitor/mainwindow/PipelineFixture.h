#pragma once
// What the in-process tests of the call pipeline share: a fresh data folder
// with the four-line settings file, no per-user store, a tray, scripted
// boxes and a fake clock; the window is the test's.
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace mainwindow::testing {

class PipelineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(QString::fromStdString(DataFolders::DataPath())).removeRecursively();
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        std::remove(platform::userstore::StorePath(DataFolders::kApplicationTitle).c_str());
        WriteSettings();
        BalloonTips::SetTrayAvailableForTesting(1);
    }
    void TearDown() override {
        window_.reset();
        BalloonTips::SetTrayAvailableForTesting(-1);
    }

    // The settings file as the fixture has it.
    void WriteSettings() { qvtest::WriteFile(ini_, qvtest::DataFile("mainwindow/Quorvane-pipeline4.ini")); }
    void Set(const std::string& section, const std::string& key, const std::string& value) {
        platform::profile::WriteString(ini_, section, key, value);
    }

    const std::string ini_ = DataFolders::DataPath() + "/Quorvane.ini";
    platform::testing::ScriptedMessageBoxes boxes_;
    platform::testing::FakeClock clock_;
    std::unique_ptr<fMain> window_;
};

}  // namespace mainwindow::testing
