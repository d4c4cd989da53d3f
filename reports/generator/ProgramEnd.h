#pragma once
// How the report program ends when a report cannot go on at all (its
// print file is gone): the report window closes and the program leaves
// with a non-zero exit code, so whoever started it can tell. And how it
// ends on SIGTERM or SIGINT: without its files left behind.
#include "platform/ExitSignals.h"

#include <memory>

class QWidget;

namespace ProgramEnd {

inline constexpr int kPrintFileLost = 1;

// Installs the ending for window (Declares::EndProgram).
void Install(QWidget& window);
// The program's exit code: the ending's, else what the event loop gave.
int ExitCode(int loopResult);

// SIGTERM and SIGINT end every event loop, a preview's too, and the
// report under way stops where it stands (Ending), its chart deleted; the
// program then ends as after its window closed, deleting its print files.
// Caught while the object lives.
std::unique_ptr<platform::ExitSignals> CatchExitSignals();
// A signal asked the program to end, from the moment it came (not only
// once its event is handled): no event loop is to start, and a report's
// walk and recording stop.
bool Ending();

}  // namespace ProgramEnd
