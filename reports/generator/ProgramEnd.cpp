#include "reports/generator/ProgramEnd.h"

#include "reports/printengine/Declares.h"

#include <QApplication>
#include <QWidget>

namespace ProgramEnd {

namespace {

int ended = 0;

}  // namespace

void Install(QWidget& window) {
    ended = 0;
    Declares::EndProgram = [&window] {
        ended = kPrintFileLost;
        window.close();
        QApplication::exit(kPrintFileLost);
    };
}

int ExitCode(int loopResult) { return ended != 0 ? ended : loopResult; }

std::unique_ptr<platform::ExitSignals> CatchExitSignals() {
    return std::make_unique<platform::ExitSignals>([] {
        // Not quit(): that closes the windows, and the report window's close
        // would take the print engine from under the running report.
        QCoreApplication::exit(0);
    });
}

bool Ending() { return platform::ExitSignalCaught(); }

}  // namespace ProgramEnd
