// The report program: one copy at a time, one window.
#include "platform/SingleInstance.h"
#include "reports/generator/ProgramEnd.h"
#include "reports/generator/report/fReport.h"
#include "reports/printengine/TempPrintFiles.h"

#include <QApplication>

#include <string>

int main(int argc, char** argv) {
    // A second copy leaves at once, before it looks at its arguments.
    platform::SingleInstance instance("Reports");
    if (!instance.Acquired()) return 0;

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    // The monitor passes one argument; several are joined as one line.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

    fReport window;
    ProgramEnd::Install(window);
    window.Form_Load(commandLine);
    const int result = window.isVisible() ? app.exec() : 0;
    TempPrintFiles::DeleteAll();
    return ProgramEnd::ExitCode(result);
}
