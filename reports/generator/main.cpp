// The report program: one copy at a time, one window.
#include "common/RuntimeError.h"
#include "common/WinVersion.h"
#include "icons/IconSet.h"
#include "platform/AppendFile.h"
#include "platform/Help.h"
#include "platform/InterfaceFont.h"
#include "platform/SingleInstance.h"
#include "reports/generator/ProgramEnd.h"
#include "reports/generator/StartArgument.h"
#include "reports/generator/chart/ChartFile.h"
#include "reports/generator/report/fReport.h"
#include "reports/printengine/TempPrintFiles.h"

#include <QApplication>

#include <string>

namespace {

// One copy runs per user: what is left of this user's earlier runs, ended
// by a kill, is no one's any more.
void RemoveLeftOvers(const std::string& commandLine) {
    TempPrintFiles::RemoveLeftOver(TempPrintFiles::kReportPrefix);
    ReportState paths;
    try {
        ParseStartArgument(commandLine, paths, nullptr);
    } catch (const RuntimeError&) {
        return;  // the window's start tells of the argument
    }
    ChartFile::RemoveLeftOver(paths.DataPath);
}

}  // namespace

int main(int argc, char** argv) {
    // A second copy leaves at once, before it looks at its arguments, and
    // brings the running one to the front: the user, starting Reports
    // again, is looking for it (minimised, it has no task bar entry).
    platform::SingleInstance instance("Reports");
    if (!instance.Acquired()) {
        instance.AskRunningCopyToShow();
        return 0;
    }
    // A print file or chart that reaches the file-size limit fails its
    // write, which the report tells, instead of ending the program with
    // its files half-written.
    platform::IgnoreFileSizeSignal();

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    platform::UseInterfaceFont();
    platform::UseHelpInBoxes();
    QApplication::setWindowIcon(icons::ApplicationIcon(icons::Program::Reports));
    // The monitor passes one argument; several are joined as one line.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    RemoveLeftOvers(commandLine);

    const auto exitSignals = ProgramEnd::CatchExitSignals();
    fReport window;
    ProgramEnd::Install(window);
    // In caller-history mode the report window stays minimised; its
    // preview is what comes to the front.
    instance.OnLaterStart([&window] { WinVersion::ShowRunningCopy(window.state.HistoryMode ? nullptr : &window); });
    window.Form_Load(commandLine);
    const int result = window.isVisible() && !ProgramEnd::Ending() ? app.exec() : 0;
    TempPrintFiles::DeleteAll();
    return ProgramEnd::ExitCode(result);
}
