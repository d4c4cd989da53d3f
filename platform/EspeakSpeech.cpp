// The real speech engine: espeak-ng from Debian's packages. Synthesis
// happens on the sound player's worker, so speaking never holds up the
// window; one lock keeps every call into the library apart, since it keeps
// its state in globals.
#include "platform/Speech.h"

#include "platform/AnsiText.h"
#include "platform/SharedLibrary.h"

#include <espeak-ng/speak_lib.h>

#include <QString>

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

std::mutex& EngineLock() {
    static std::mutex lock;
    return lock;
}

// The engine's library, opened with the first voice list or synthesis:
// its voice data load then, and the sound libraries it links come with it.
struct EspeakLibrary {
    SharedLibrary library{"libespeak-ng.so.1"};
    QV_LIBRARY_FUNCTION(library, espeak_Initialize);
    QV_LIBRARY_FUNCTION(library, espeak_ListVoices);
    QV_LIBRARY_FUNCTION(library, espeak_SetParameter);
    QV_LIBRARY_FUNCTION(library, espeak_SetSynthCallback);
    QV_LIBRARY_FUNCTION(library, espeak_SetVoiceByName);
    QV_LIBRARY_FUNCTION(library, espeak_Synth);
};

// nullptr when the library is not installed.
const EspeakLibrary* Espeak() { return LibraryFunctions<EspeakLibrary>(); }

// The samples of the synthesis under way (only touched under the lock).
std::string* collecting = nullptr;

int Collect(short* wav, int count, espeak_EVENT*) {
    if (wav != nullptr && count > 0 && collecting != nullptr)
        collecting->append(reinterpret_cast<const char*>(wav), static_cast<std::size_t>(count) * sizeof(short));
    return 0;
}

// The sample rate, 0 when the engine cannot start. Called under the lock.
int StartedEngine() {
    static int rate = [] {
        const EspeakLibrary* espeak = Espeak();
        if (espeak == nullptr) return 0;
        const int r = espeak->espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r > 0) espeak->espeak_SetSynthCallback(Collect);
        return r > 0 ? r : 0;
    }();
    return rate;
}

std::vector<SpeechVoice> ListVoices() {
    std::vector<SpeechVoice> voices;
    if (StartedEngine() == 0) return voices;
    const espeak_VOICE** list = Espeak()->espeak_ListVoices(nullptr);
    for (int i = 0; list != nullptr && list[i] != nullptr; ++i) {
        const espeak_VOICE* v = list[i];
        if (v->name == nullptr) continue;
        // The language list starts with a priority byte.
        const std::string language = v->languages != nullptr && v->languages[0] != 0 ? v->languages + 1 : "";
        voices.push_back({v->name, language.empty() ? v->name : std::string(v->name) + " - " + language});
    }
    return voices;
}

// The default voice of an American desktop, when it is installed.
constexpr const char* kDefaultVoice = "English (America)";

class EspeakEngine final : public SpeechEngine {
public:
    std::vector<SpeechVoice> Voices() override {
        std::lock_guard<std::mutex> lock(EngineLock());
        return ListVoices();
    }

    void Speak(const SpeechRequest& request) override {
        soundPlayer().PlayMade([request] { return SynthesizeSpeech(request); });
    }

    std::string DefaultVoice() override {
        for (const SpeechVoice& voice : Voices())
            if (voice.name == kDefaultVoice) return voice.name;
        return {};
    }
};

SpeechEngine* installed = nullptr;

}  // namespace

std::optional<PcmSound> SynthesizeSpeech(const SpeechRequest& request) {
    std::lock_guard<std::mutex> lock(EngineLock());
    const int rate = StartedEngine();
    if (rate == 0) return std::nullopt;
    const EspeakLibrary& espeak = *Espeak();
    const std::string voice = request.voice.empty() ? kDefaultVoice : request.voice;
    if (espeak.espeak_SetVoiceByName(voice.c_str()) != EE_OK && !request.voice.empty()) return std::nullopt;
    const int wordsPerMinute = std::clamp(request.wordsPerMinute, espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
    espeak.espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak.espeak_SetParameter(espeakVOLUME, std::clamp(request.volume, 0, 200), 0);
    PcmSound sound;
    sound.sampleRate = rate;
    collecting = &sound.samples;
    // The system's text is Windows-1252; the engine reads UTF-8.
    const std::string text = FromAnsi(request.text).toStdString();
    const espeak_ERROR result = espeak.espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                    espeakCHARS_UTF8, nullptr, nullptr);
    collecting = nullptr;
    if (result != EE_OK) return std::nullopt;
    return sound;
}

SpeechEngine& speechEngine() {
    if (installed) return *installed;
    static EspeakEngine real;
    return real;
}

void SetSpeechEngine(SpeechEngine* replacement) { installed = replacement; }

}  // namespace platform
