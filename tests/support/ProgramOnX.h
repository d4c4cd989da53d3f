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

    // A variable of the test's own the program is not to get (the box log,
    // for boxes shown as windows); asked before Start.
    void Unset(const QString& name) { unset_ << name; }
    // extra: variables set for the program beside the test's own; inChild
    // runs in the child before the program does (a resource limit).
    bool Start(const QStringList& arguments, const QProcessEnvironment& extra = {},
               const std::function<void()>& inChild = {});
    // Waits up to ms for a window its process made and the window manager
    // holds; 0 when none came.
    XServerView::WindowId Window(const XServerView& x, int ms) const;
    bool Running() const { return process_.state() == QProcess::Running; }
    long Pid() const { return static_cast<long>(process_.processId()); }
    // Sends SIGTERM and waits up to ms for the program to end by itself,
    // true when it did with exit code 0; one still running then is killed.
    bool EndsOnSigterm(int ms);

    // Runs another copy, with the environment the first one got, to its end,
    // up to ms; its exit code, or -1 when it did not end by itself.
    int RunAnotherCopy(const QStringList& arguments, int ms) const;

private:
    QString path_;
    QStringList unset_;
    mutable QProcess process_;
};

// Ends a process the program under test started on its own (not our
// child): SIGTERM, then SIGKILL, each waited for with a bound.
void EndProcess(long pid);

}  // namespace qvtest
