#pragma once
// A program of ours run beside the test on its X desktop: started from the
// bin folder with the test's environment, its window found as the server
// holds it, and ended with the test.
#include "tests/support/XServerView.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <string>

namespace qvtest {

// How long a start of one of our programs may take to show its window or
// to end by itself: many seconds, under the sanitizers on a busy machine.
inline constexpr int kProgramStartMs = 60000;

class ProgramOnX {
public:
    explicit ProgramOnX(const std::string& name);
    ~ProgramOnX();
    ProgramOnX(const ProgramOnX&) = delete;
    ProgramOnX& operator=(const ProgramOnX&) = delete;

    // extra: variables set for the program beside the test's own; inChild
    // runs in the child before the program does (a resource limit).
    bool Start(const QStringList& arguments, const QProcessEnvironment& extra = {},
               const std::function<void()>& inChild = {});
    // Waits up to ms for a window its process made and the window manager
    // holds; 0 when none came.
    XServerView::WindowId Window(const XServerView& x, int ms) const;
    bool Running() const { return process_.state() == QProcess::Running; }

    // Runs another copy to its end, up to ms; its exit code, or -1 when it
    // did not end by itself.
    int RunAnotherCopy(const QStringList& arguments, int ms) const;

private:
    QString path_;
    mutable QProcess process_;
};

// Ends a process the program under test started on its own (not our
// child): SIGTERM, then SIGKILL, each waited for with a bound.
void EndProcess(long pid);

}  // namespace qvtest
