#pragma once
// The text-to-speech engine: its voices, and speaking a text with a voice,
// a rate and a volume. Speaking returns at once; requests are spoken one
// after another through the sound player (platform/Sound.h).
#include "platform/Sound.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SpeechVoice {
    std::string name;         // "English (America)"
    std::string description;  // the name, " - " and the language: "English (America) - en-us"
};

struct SpeechRequest {
    std::string text;
    std::string voice;        // a voice's name; "" for the engine's default voice
    int wordsPerMinute = 175;  // kept within what the engine can do
    int volume = 100;          // percent of the engine's normal loudness
};

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Every voice installed; none when there is no engine.
    virtual std::vector<SpeechVoice> Voices() = 0;
    // Queues the text and returns at once.
    virtual void Speak(const SpeechRequest& request) = 0;
    // The name of the voice a request without one is spoken with; "" when
    // the engine does not say.
    virtual std::string DefaultVoice() { return {}; }
};

// The engine in use: espeak-ng unless a test installed another.
SpeechEngine& speechEngine();
// Installs an engine (not owned); nullptr restores the real one.
void SetSpeechEngine(SpeechEngine* replacement);

// What espeak-ng makes of a request: 16-bit mono samples; nullopt when the
// engine cannot start (no voice data installed) or the voice is unknown.
std::optional<PcmSound> SynthesizeSpeech(const SpeechRequest& request);

}  // namespace platform
