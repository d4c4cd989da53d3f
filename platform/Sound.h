#pragma once
// Sound output: wave files and synthesized speech played asynchronously,
// one after another, on the desktop's sound server. A missing sound server
// or device is no error: the sound is simply not heard, and nobody is asked.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// PCM samples as a wave file holds them: little-endian, 8 bits unsigned or
// 16 bits signed, channels interleaved.
struct PcmSound {
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 16;
    std::string samples;

    // Playing time in milliseconds.
    std::int64_t DurationMs() const;
};

// The PCM sound of a RIFF wave file's bytes; nullopt when they are no such
// file or hold another encoding.
std::optional<PcmSound> ParseWave(const std::string& bytes);
// A RIFF wave file of the sound.
std::string WaveBytes(const PcmSound& sound);
// The file read and parsed; nullopt when it is missing or no PCM wave file.
std::optional<PcmSound> ReadWaveFile(const std::string& path);

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the file and returns at once; a missing file plays nothing
    // (no default sound).
    virtual void PlayFile(const std::string& path) = 0;
    // Plays what make() produces, after the sounds already queued; make
    // runs away from the caller's thread, so a slow synthesis never holds
    // up the window.
    virtual void PlayMade(std::function<std::optional<PcmSound>()> make) = 0;
    // True when a sound played now is heard: the desktop's sound server
    // answers, or, without one, the system has a playback device.
    virtual bool OutputPresent() = 0;
};

// The player in use: the desktop's sound server unless a test installed
// another.
SoundPlayer& soundPlayer();
// Installs a player (not owned); nullptr restores the real one.
void SetSoundPlayer(SoundPlayer* replacement);

}  // namespace platform
