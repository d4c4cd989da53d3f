#include "platform/DesktopOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <set>

namespace platform {

namespace {

// Openers still running. One that outlives the program is left to run:
// ending it could take the browser it started along.
std::set<QProcess*>& running() {
    static std::set<QProcess*> processes;
    return processes;
}

void Done(QProcess* process, bool ok, const std::function<void()>& failed) {
    running().erase(process);
    process->deleteLater();
    if (!ok && failed) failed();
}

}  // namespace

bool StartDesktopOpener(const QUrl& url, std::function<void()> failed) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without xdg-utils, Qt's own ways (a browser it knows by name, the
    // desktop portal) answer at once.
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : QString::fromLatin1(url.toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    // Its complaints ("no method available") go where the program's own go.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        Done(process, status == QProcess::NormalExit && code == 0, failed);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) Done(process, false, failed);
    });
    running().insert(process);
    process->start();
    return true;
}

}  // namespace platform
