/*
 * Points PULSE_SERVER at a unix socket inside the object's temporary folder and keeps any earlier
 * value. For Missing nothing listens there, and Ready is true at once. For Running it starts
 * pulseaudio with that folder as its runtime folder and home, a null sink and an anonymous native
 * socket at that path, then polls until the socket file appears. The destructor stops the server
 * and puts the variable back.
 */
#include "tests/monitor/notify/SoundServer.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>

namespace notify::testing {

SoundServer::SoundServer(Kind kind) {
    if (const char* now = std::getenv("PULSE_SERVER")) before_ = now;
    const std::string socket = dir_ / "native";
    ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    if (kind == Kind::Missing) {
        ready_ = true;
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir_.path()));
    env.insert("HOME", QString::fromStdString(dir_.path()));
    server_.setProcessEnvironment(env);
    server_.setWorkingDirectory(QString::fromStdString(dir_.path()));
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start("pulseaudio", {"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
                                 "--disable-shm=yes", "--log-level=error", "-L", "module-null-sink", "-L",
                                 QString::fromStdString("module-native-protocol-unix auth-anonymous=1 socket=" + socket)});
    // If the process never starts, ready_ stays false and Ready reports it.
    if (!server_.waitForStarted(5000)) return;
    // Up to 100 checks, 50 ms apart: about 5 s for the socket to appear.
    for (int i = 0; i < 100 && !ready_; ++i) {
        ready_ = QFileInfo::exists(QString::fromStdString(socket));
        if (!ready_) QThread::msleep(50);
    }
}

SoundServer::~SoundServer() {
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        // terminate asks the server to stop; if it has not stopped after 5 s it is killed.
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(2000);
    }
    if (before_) ::setenv("PULSE_SERVER", before_->c_str(), 1);
    else ::unsetenv("PULSE_SERVER");
}

bool AlsaPlaybackHere() {
    // QDir::System is needed because device nodes are not regular files; ALSA names playback PCM
    // nodes pcmC<card>D<device>p, and capture nodes end in c.
    for (const QString& name : QDir("/dev/snd").entryList(QDir::System))
        if (name.startsWith("pcmC") && name.endsWith('p')) return true;
    return false;
}

}  // namespace notify::testing
