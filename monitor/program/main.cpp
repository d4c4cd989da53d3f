// The monitor program: the start-up routine settles everything and shows the
// splash, which loads the main window; from then on the program runs on the
// event loop.
#include "common/WinVersion.h"
#include "icons/IconSet.h"
#include "icons/PictureStyle.h"
#include "monitor/mainwindow/ExitSignals.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/mainwindow/frmSplash.h"
#include "monitor/core/startup/RunPaths.h"
#include "monitor/core/startup/StartupMain.h"
#include "monitor/phonebook/contacts/window/ContactsSeams.h"
#include "monitor/program/ProgramSeams.h"
#include "platform/FreedMemory.h"
#include "platform/Help.h"
#include "platform/InterfaceFont.h"

#include <QApplication>
#include <QPointer>
#include <QThreadPool>

#include <cstdlib>

int main(int argc, char** argv) {
    platform::ReturnFreedMemoryAsItGoes();
    QApplication app(argc, argv);
    // Qt splits big fills and image conversions over the threads of its
    // global pool, one a processor core, and each such thread keeps a heap
    // of its own for the whole run (and its stack until half a minute
    // idle). The monitor's small windows paint as fast on one.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    platform::UseInterfaceFont();
    icons::UsePictureStyle();
    platform::UseHelpInBoxes();
    QApplication::setWindowIcon(icons::ApplicationIcon(icons::Program::Monitor));
    // Logout, shutdown and kill run the same unload as the tray's Exit.
    mainwindow::ExitSignals exitSignals;
    modMain::StartupHooks hooks = modMain::DefaultStartupHooks();
    mainwindow::SetMainWindowLoader([&exitSignals] {
        mainwindow::fMainSeams seams = program::ProgramSeams();
        exitSignals.Follow(seams);
        // Started again, the program brings this window back from the tray
        // or its minimised state, and to the front with the box that holds
        // it, as the other programs do.
        const QPointer<mainwindow::fMain> window = mainwindow::LoadMainWindow(std::move(seams));
        modMain::OnLaterStart([window] {
            if (!window) return;
            window->RestoreFromTray();
            WinVersion::ShowRunningCopy(window);
        });
    });
    hooks.ShowSplash = [] {
        // A big contacts folder is read while the splash shows, not in the first call.
        contactswindow::PrepareContactsAtStart(modMain::IniPath());
        mainwindow::ShowSplash();
    };
    const modMain::StartupOutcome outcome = modMain::Main(hooks);
    if (outcome.result == modMain::StartupResult::End) return outcome.exitCode;
    // Whole-program tests stop here, once start-up has done all it does.
    if (std::getenv("QUORVANE_EXIT_AFTER_STARTUP") != nullptr) return 0;
    return app.exec();
}
