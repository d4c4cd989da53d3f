/*
 * Each fake installs itself as the current player or engine when constructed and uninstalls itself
 * when destroyed. PlayMade only counts calls and never calls make.
 */
#include "platform/testing/FakeAudio.h"

namespace platform::testing {

FakeSoundPlayer::FakeSoundPlayer() { SetSoundPlayer(this); }
FakeSoundPlayer::~FakeSoundPlayer() { SetSoundPlayer(nullptr); }

void FakeSoundPlayer::PlayMade(std::function<std::optional<PcmSound>()>) { ++madeSounds; }

FakeSpeechEngine::FakeSpeechEngine(std::vector<SpeechVoice> v) : voices(std::move(v)) { SetSpeechEngine(this); }
FakeSpeechEngine::~FakeSpeechEngine() { SetSpeechEngine(nullptr); }

}  // namespace platform::testing
