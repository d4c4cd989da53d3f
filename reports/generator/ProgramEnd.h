#pragma once
// How the report program ends when a report cannot go on at all (its
// print file is gone): the report window closes and the program leaves
// with a non-zero exit code, so whoever started it can tell.
class QWidget;

namespace ProgramEnd {

inline constexpr int kPrintFileLost = 1;

// Installs the ending for window (Declares::EndProgram).
void Install(QWidget& window);
// The program's exit code: the ending's, else what the event loop gave.
int ExitCode(int loopResult);

}  // namespace ProgramEnd
