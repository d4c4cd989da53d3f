#pragma once
// Test doubles for the sound player and the speech engine: they keep what
// they were asked to play or speak and make no sound. Each installs itself
// while alive.
#include "platform/Sound.h"
#include "platform/Speech.h"

#include <string>
#include <vector>

namespace platform::testing {

class FakeSoundPlayer final : public SoundPlayer {
public:
    FakeSoundPlayer();
    ~FakeSoundPlayer() override;

    void PlayFile(const std::string& path) override { files.push_back(path); }
    void PlayMade(std::function<std::optional<PcmSound>()> make) override;
    bool OutputPresent() override {
        ++outputQuestions;
        return outputPresent;
    }

    std::vector<std::string> files;
    bool outputPresent = true;
    int outputQuestions = 0;  // how often OutputPresent was asked
    int madeSounds = 0;
};

class FakeSpeechEngine final : public SpeechEngine {
public:
    // The engine has these voices; none stands for no engine at all.
    explicit FakeSpeechEngine(std::vector<SpeechVoice> voices = {{"Anna", "Anna - en-us"}, {"Kurt", "Kurt - de"}});
    ~FakeSpeechEngine() override;

    std::vector<SpeechVoice> Voices() override {
        ++voiceQuestions;
        return voices;
    }
    void Speak(const SpeechRequest& request) override { spoken.push_back(request); }
    std::string DefaultVoice() override { return defaultVoice; }

    std::vector<SpeechVoice> voices;
    std::string defaultVoice;
    std::vector<SpeechRequest> spoken;
    int voiceQuestions = 0;  // how often Voices was asked
};

}  // namespace platform::testing
