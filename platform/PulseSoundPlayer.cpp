// The real sound player: one worker thread plays the queued sounds in turn
// through the desktop's sound server (PulseAudio, or PipeWire's PulseAudio
// service). Without a server each sound is dropped quietly.
#include "platform/Sound.h"

#include "platform/SharedLibrary.h"

#include <pulse/simple.h>

#include <dirent.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// The sound server's client library, opened with the first sound or the
// first question whether one is heard.
struct PulseLibrary {
    SharedLibrary library{"libpulse-simple.so.0"};
    QV_LIBRARY_FUNCTION(library, pa_simple_new);
    QV_LIBRARY_FUNCTION(library, pa_simple_write);
    QV_LIBRARY_FUNCTION(library, pa_simple_drain);
    QV_LIBRARY_FUNCTION(library, pa_simple_free);
};

// nullptr when the library is not installed: no server can be reached.
const PulseLibrary* Pulse() { return LibraryFunctions<PulseLibrary>(); }

// The sample form every probe and short sound can use.
pa_sample_spec ProbeSpec() {
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = 22050;
    spec.channels = 1;
    return spec;
}

bool SoundServerAnswers() {
    const PulseLibrary* pulse = Pulse();
    if (pulse == nullptr) return false;
    const pa_sample_spec spec = ProbeSpec();
    int error = 0;
    pa_simple* stream = pulse->pa_simple_new(nullptr, "Quorvane Verasco", PA_STREAM_PLAYBACK, nullptr,
                                             "Sound output check", &spec, nullptr, nullptr, &error);
    if (stream == nullptr) return false;
    pulse->pa_simple_free(stream);
    return true;
}

// ALSA names each playback device /dev/snd/pcmC<card>D<device>p.
bool AlsaPlaybackPresent() {
    DIR* dir = ::opendir("/dev/snd");
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') found = true;
    }
    ::closedir(dir);
    return found;
}

class PulseSoundPlayer final : public SoundPlayer {
public:
    PulseSoundPlayer() : worker_([this] { Run(); }) {}

    ~PulseSoundPlayer() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        worker_.join();
    }

    void PlayFile(const std::string& path) override {
        PlayMade([path] { return ReadWaveFile(path); });
    }

    void PlayMade(std::function<std::optional<PcmSound>()> make) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(make));
        }
        wake_.notify_one();
    }

    // Sound reaches the desktop through its server, which needs no device
    // node of its own here (a PulseAudio or PipeWire session, a network
    // sink); ALSA's devices count when no server answers.
    bool OutputPresent() override { return SoundServerAnswers() || AlsaPlaybackPresent(); }

private:
    void Run() {
        for (;;) {
            std::function<std::optional<PcmSound>()> make;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                make = std::move(queue_.front());
                queue_.pop_front();
            }
            if (const std::optional<PcmSound> sound = make()) Play(*sound);
        }
    }

    static void Play(const PcmSound& sound) {
        const PulseLibrary* pulse = Pulse();
        if (pulse == nullptr || sound.samples.empty()) return;
        pa_sample_spec spec{};
        spec.format = sound.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
        spec.rate = static_cast<std::uint32_t>(sound.sampleRate);
        spec.channels = static_cast<std::uint8_t>(sound.channels);
        int error = 0;
        pa_simple* stream = pulse->pa_simple_new(nullptr, "Quorvane Verasco", PA_STREAM_PLAYBACK, nullptr,
                                                 "Caller alert", &spec, nullptr, nullptr, &error);
        if (stream == nullptr) return;
        if (pulse->pa_simple_write(stream, sound.samples.data(), sound.samples.size(), &error) == 0)
            pulse->pa_simple_drain(stream, &error);
        pulse->pa_simple_free(stream);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<std::optional<PcmSound>()>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

SoundPlayer* installed = nullptr;

}  // namespace

SoundPlayer& soundPlayer() {
    if (installed) return *installed;
    static PulseSoundPlayer real;
    return real;
}

void SetSoundPlayer(SoundPlayer* replacement) { installed = replacement; }

}  // namespace platform
