/*
 * Runs one of the built programs from BinFolder under X with a controlled environment and watches
 * it. Start builds the environment and launches the program. Window finds its window by pid
 * through XServerView, EndsOnSigterm checks for a clean end on SIGTERM, and RunAnotherCopy runs a
 * second instance with the same environment. EndProcess ends any pid, escalating from SIGTERM to
 * SIGKILL.
 */
#include "tests/support/ProgramOnX.h"

#include "tests/support/TestEnv.h"
#include "tests/support/Waiting.h"

#include <csignal>
#include <fstream>
#include <string>

namespace qvtest {

namespace {

// Gone, or a zombie no one has reaped yet.
bool ProcessGone(long pid) {
    // If /proc/<pid>/stat cannot be read, the process counts as gone.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    // The state follows the last ')', because the name in parentheses may itself hold ')' or
    // spaces. For example, "12 (a) b) Z" has state Z after the last one.
    const auto close = text.rfind(')');
    return close == std::string::npos || text.compare(close + 1, 2, " Z") == 0;
}

}  // namespace

ProgramOnX::ProgramOnX(const std::string& name) : path_(QString::fromStdString(BinFolder() + "/" + name)) {}

ProgramOnX::~ProgramOnX() {
    if (!Running()) return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

bool ProgramOnX::Start(const QStringList& arguments, const QProcessEnvironment& extra,
                       const std::function<void()>& inChild) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Names in unset_ leave the system environment before extra is merged in, so extra can still
    // set them.
    for (const QString& name : unset_) environment.remove(name);
    environment.insert(extra);
    process_.setProcessEnvironment(environment);
    if (inChild) process_.setChildProcessModifier(inChild);
    // The program's output goes straight to the test's own stdout and stderr.
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(path_, arguments);
    return process_.waitForStarted(10000);
}

bool ProgramOnX::EndsOnSigterm(int ms) {
    if (!Running()) return false;
    process_.terminate();
    // Clean only on a normal exit with code 0 within ms; otherwise the program is killed and the
    // result is false.
    if (process_.waitForFinished(ms))
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    process_.kill();
    process_.waitForFinished(10000);
    return false;
}

XServerView::WindowId ProgramOnX::Window(const XServerView& x, int ms) const {
    XServerView::WindowId found = 0;
    WaitFor(
        [&] {
            for (const XServerView::WindowId window : x.Stacking())
                if (x.Pid(window) == process_.processId()) found = window;
            return found != 0;
        },
        ms);
    return found;
}

int ProgramOnX::RunAnotherCopy(const QStringList& arguments, int ms) const {
    QProcess copy;
    // The copy gets the environment that Start gave the running program.
    copy.setProcessEnvironment(process_.processEnvironment());
    copy.setProcessChannelMode(QProcess::ForwardedChannels);
    copy.start(path_, arguments);
    if (!copy.waitForStarted(10000)) return -1;
    // A copy still running after ms is killed, and the result is -1.
    if (!WaitFor([&] { return copy.state() == QProcess::NotRunning; }, ms)) {
        copy.kill();
        copy.waitForFinished(10000);
        return -1;
    }
    return copy.exitStatus() == QProcess::NormalExit ? copy.exitCode() : -1;
}

void EndProcess(long pid) {
    if (pid <= 0) return;
    // SIGTERM first, and SIGKILL only if the process outlives 10 s. A zombie counts as gone, since
    // no signal can end it further.
    for (const int signal : {SIGTERM, SIGKILL}) {
        if (ProcessGone(pid)) return;
        ::kill(static_cast<pid_t>(pid), signal);
        WaitFor([&] { return ProcessGone(pid); }, 10000);
    }
}

}  // namespace qvtest
