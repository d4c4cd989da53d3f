/*
 * Runs other programs through QProcess, converting the path and each argument from the local 8-bit
 * encoding. StartDetached returns once the program is launched. StartAndWait blocks until it ends
 * and reports its exit code.
 */
#include "platform/Process.h"

#include <QProcess>
#include <QStringList>

namespace platform {
namespace {

QStringList ToList(const std::vector<std::string>& args) {
    QStringList list;
    for (const auto& a : args) list << QString::fromLocal8Bit(a.c_str());
    return list;
}

}  // namespace

StartResult StartDetached(const std::string& program, const std::vector<std::string>& args) {
    StartResult result;
    result.started = QProcess::startDetached(QString::fromLocal8Bit(program.c_str()), ToList(args));
    // Every failure to launch is reported as the program not being found.
    if (!result.started) result.errorText = "File not found: " + program;
    return result;
}

StartResult StartAndWait(const std::string& program, const std::vector<std::string>& args) {
    StartResult result;
    QProcess process;
    // The child's output goes straight to this process's stdout and stderr, not into an unread
    // buffer.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString::fromLocal8Bit(program.c_str()), ToList(args));
    // With -1 there is no timeout; on failure, started stays false and exitCode stays -1.
    if (!process.waitForStarted(-1)) {
        result.errorText = process.errorString().toStdString();
        return result;
    }
    result.started = true;
    process.waitForFinished(-1);
    result.exitCode = process.exitCode();
    return result;
}

}  // namespace platform
