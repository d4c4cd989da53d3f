#pragma once
// The main window on the program's own wiring, as QuorvaneDrolm makes it,
// but on a fake unit, a fake clock, a fake speech engine and sound player
// and scripted boxes; the phonebook window the program opens on it.
#include "monitor/program/ProgramSeams.h"
#include "platform/testing/FakeAudio.h"
#include "tests/monitor/phonebook/window/PhonebookWindowFixture.h"

namespace program::testing {

class ProgramWindowTest : public phonebookwindow::testing::PhonebookWindowTest {
protected:
    mainwindow::fMain& LoadTheProgram() {
        mainwindow::fMainSeams seams = program::ProgramSeams();
        seams.CreateSerialDriver = [this](devices::DriverEvents&) {
            return std::make_unique<mainwindow::testing::FakeUnitDriver>(driverLog_, false);
        };
        main_ = std::make_unique<mainwindow::fMain>(ini_, std::move(seams));
        main_->Form_Load();
        return *main_;
    }
    // The phonebook window as the program's Phonebook command opens it.
    phonebookwindow::Phonebook* OpenThePhonebook() {
        main_->Seams().OpenPhonebook(*main_);
        return phonebookwindow::Phonebook::Current();
    }

    platform::testing::FakeSoundPlayer sound_;
    platform::testing::FakeSpeechEngine speech_;
};

}  // namespace program::testing
