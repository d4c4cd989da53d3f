/*
 * A gtest fixture that builds the main window over a fake serial driver, a freshly emptied data
 * folder and a known ini file, then opens the phonebook window through its command. The window's
 * neighbours and desktop (dialing, paging, renaming, input boxes, file dialogs, the report
 * program) are replaced by lambdas that append "a|b" strings to vectors a test compares
 * afterwards. Contacts are written straight into contacts.dat with Contact before Load or Open
 * reads the file. Subclasses override Desktop or MoreSeams to change seams before the main window
 * is built, and Open loads lazily.
 */
#pragma once
// The main window of a run on a fake unit, with the phonebook window's
// parts behind its seams and the window's own neighbours recorded.
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "monitor/mainwindow/BalloonTips.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/window/Phonebook.h"
#include "monitor/phonebook/window/ScreenPop.h"
#include "platform/ProfileFile.h"
#include "platform/UserStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/mainwindow/FakeUnitDriver.h"
#include "tests/support/TestEnv.h"
#include "tools/demo/DemoPhonebook.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace phonebookwindow::testing {

class PhonebookWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder, the user store and the ini file are rebuilt for every test, so no
        // contact, setting or stored window place carries over from an earlier test.
        QDir(QString::fromStdString(DataFolders::DataPath())).removeRecursively();
        QDir().mkpath(QString::fromStdString(DataFolders::DataPath()));
        std::remove(platform::userstore::StorePath(DataFolders::kApplicationTitle).c_str());
        qvtest::WriteFile(ini_, qvtest::DataFile("phonebook/Quorvane-phonebook.ini"));
        mainwindow::BalloonTips::SetTrayAvailableForTesting(1);
        clock_.Set(2026, 3, 14, 10, 0, 0);
    }
    void TearDown() override {
        // The main window goes first; flushing DeferredDelete then destroys the objects scheduled
        // with deleteLater, such as a closed phonebook window, inside this test.
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mainwindow::BalloonTips::SetTrayAvailableForTesting(-1);
    }

    // Writes into ini_, which Load hands to fMain, so settings meant for the run are set before
    // Load or Open.
    void Set(const std::string& section, const std::string& key, const std::string& value) {
        platform::profile::WriteString(ini_, section, key, value);
    }
    // A contact in the file before the run opens it; its record number.
    void Contact(const demo::Fields& fields) {
        std::string error;
        // Records are appended in call order, so the first Contact of a test is record 1, the
        // second record 2, and so on. The tests read them back by those numbers.
        ASSERT_TRUE(demo::AddContact(DataFolders::DataPath() + "/contacts.dat", fields, error)) << error;
    }

    // The seams are filled in before being moved into fMain. MoreSeams runs after the recorders
    // are installed, so a subclass can add listeners or replace them. Form_Load then starts the
    // run.
    mainwindow::fMain& Load() {
        mainwindow::fMainSeams seams;
        seams.CreateSerialDriver = [this](devices::DriverEvents&) {
            return std::make_unique<mainwindow::testing::FakeUnitDriver>(driverLog_, false);
        };
        PhonebookSeams& window = InstallPhonebook(seams, Desktop());
        // The window's neighbours, recorded.
        window.DialThis = [this](QWidget*, const std::string& number, const std::string& name) {
            dialed_.push_back(number + "|" + name);
        };
        window.SendPage = [this](mainwindow::fMain&, const std::string& number, const std::string& text) {
            pages_.push_back(number + "|" + text);
        };
        window.NameUpdate = [this](const std::string& number, const std::string& name) {
            renamed_.push_back(number + "|" + name);
        };
        MoreSeams(seams, window);
        main_ = std::make_unique<mainwindow::fMain>(ini_, std::move(seams));
        main_->Form_Load();
        return *main_;
    }
    // The desktop the window asks: its questions answered and its file
    // dialogs chosen from by the test, the report program's start recorded.
    virtual PhonebookDesktop Desktop() {
        PhonebookDesktop desktop;
        // Answers are taken from inputAnswers_ front first, one per question. With the queue
        // empty, the box gives no answer.
        desktop.InputBox = [this](QWidget*, const std::string& prompt, const std::string& title) {
            asked_.push_back(title + "|" + prompt);
            std::optional<std::string> answer;
            if (!inputAnswers_.empty()) {
                answer = inputAnswers_.front();
                inputAnswers_.pop_front();
            }
            return answer;
        };
        desktop.OpenFileDialog = [this](QWidget*, const std::string& title, const std::string& folder,
                                        const std::string& filter) {
            asked_.push_back(title + "|" + folder + "|" + filter);
            // The same chosenFile_ is returned on every dialog until a test changes it.
            return chosenFile_;
        };
        desktop.StartReports = [this](const std::string& argument, const std::string& log) {
            reports_.push_back(argument + "|" + log);
        };
        return desktop;
    }
    // Parts a test adds to the window's and the main window's seams.
    virtual void MoreSeams(mainwindow::fMainSeams&, PhonebookSeams&) {}
    // The window as the Phonebook command opens it.
    Phonebook& Open() {
        // A test that called Load itself keeps that main window. After the window is closed, a
        // second Open makes a new window (see ClosingStores...).
        if (!main_) Load();
        OpenPhonebook(*main_);
        Phonebook* window = Phonebook::Current();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    phonebook::Database& Db() { return main_->Db(); }
    std::string Stored(phonebook::RecordNo record, const char* field) {
        // Moves the database's current record to `record` before reading the field.
        Db().SetCurrentRecord(record);
        return Db().Field(field);
    }
    const platform::BoxRequest& LastBox() {
        // With no box shown, a default BoxRequest is returned, so tests can read .text or .icon
        // without checking for an empty list first.
        static const platform::BoxRequest none;
        return boxes_.shown().empty() ? none : boxes_.shown().back();
    }
    void CloseWindow() {
        if (Phonebook* window = Phonebook::Current()) window->close();
        // Closing alone leaves the widget alive until the deferred delete runs. After the flush,
        // Phonebook::Current() is nullptr.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const std::string ini_ = DataFolders::DataPath() + "/Quorvane.ini";
    platform::testing::ScriptedMessageBoxes boxes_;
    platform::testing::FakeClock clock_;
    mainwindow::testing::DriverLog driverLog_;
    std::unique_ptr<mainwindow::fMain> main_;
    // Each entry is the seam's arguments joined with '|', e.g. "(555) 123-4567|Petra Lindqvo" in
    // dialed_.
    std::vector<std::string> asked_, reports_, dialed_, pages_, renamed_;
    std::deque<std::string> inputAnswers_;
    std::optional<std::string> chosenFile_;
};

}  // namespace phonebookwindow::testing
