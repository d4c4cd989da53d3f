// The first-run set-up wizard. The monitor starts it on an empty data
// folder and waits for it to end; the settings file is all it leaves.
#include "common/WinVersion.h"
#include "icons/IconSet.h"
#include "platform/AppendFile.h"
#include "platform/Help.h"
#include "platform/InterfaceFont.h"
#include "platform/SingleInstance.h"
#include "platform/DevicePortProbe.h"
#include "wizard/WinVersionEx.h"
#include "wizard/WizardSettings.h"
#include "wizard/window/frmWizard.h"

#include <QApplication>

int main(int argc, char** argv) {
    // A settings file that reaches the file-size limit fails its write,
    // which the wizard tells, instead of ending it half-written.
    platform::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    platform::UseInterfaceFont();
    platform::UseHelpInBoxes();
    QApplication::setWindowIcon(icons::ApplicationIcon(icons::Program::Wizard));
    // A second copy ends quietly: the first one's answers are the ones the
    // monitor waits for. It brings that one to the front, where the user
    // starting the wizard again is looking for it.
    platform::SingleInstance instance("Wizard");
    if (!instance.Acquired()) {
        instance.AskRunningCopyToShow();
        return 0;
    }

    platform::DevicePortProbe ports;
    wizard::frmWizard window(ports, wizard::SettingsFilePath(), wizard::GetWinVersionEx());
    instance.OnLaterStart([&window] { WinVersion::ShowRunningCopy(&window); });
    window.exec();
    return window.ExitCode();
}
