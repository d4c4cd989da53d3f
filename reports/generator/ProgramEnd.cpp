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

}  // namespace ProgramEnd
