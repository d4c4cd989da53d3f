#pragma once
// The desktop's sound server as a test meets it: a PulseAudio server of the
// test's own (Debian's pulseaudio, a sink that plays into nothing, a
// private runtime folder), or a server address where none answers. Either
// is what PULSE_SERVER names while the object lives.
#include "tests/support/TestEnv.h"

#include <QProcess>

#include <optional>
#include <string>

namespace notify::testing {

class SoundServer {
public:
    enum class Kind { Running, Missing };
    explicit SoundServer(Kind kind);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // False when a running server was asked for and pulseaudio could not
    // start it (not installed).
    bool Ready() const { return ready_; }

private:
    qvtest::TempDir dir_;
    QProcess server_;
    std::optional<std::string> before_;
    bool ready_ = false;
};

// ALSA has a playback device here, so sound is heard even without a server.
bool AlsaPlaybackHere();

}  // namespace notify::testing
