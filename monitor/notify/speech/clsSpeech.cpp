/*
 * Holds the speech settings and turns them into requests for the platform speech engine. Speak
 * settles an undecided kind "0" on first use through EnginesInstalled, then builds a request. Kind
 * "5" gets the chosen voice when it is installed and a rate from WordsPerMinute; kind "4" gets the
 * default voice and a linear rate. The Speed and Volume setters replace out-of-range values with 0
 * and 50.
 */
#include "monitor/notify/speech/clsSpeech.h"

#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"
#include "platform/Speech.h"

#include <QComboBox>

#include <cmath>

namespace notify {
namespace {

constexpr int kNormalWordsPerMinute = 175;

bool HasVoice(const std::vector<platform::SpeechVoice>& voices, const std::string& name) {
    for (const platform::SpeechVoice& v : voices)
        if (v.name == name) return true;
    return false;
}

}  // namespace

void clsSpeech::Speed(std::int32_t value) { speed_ = value < -10 || value > 10 ? 0 : value; }

void clsSpeech::Volume(std::int32_t value) { volume_ = value < 0 || value > 100 ? 50 : value; }

int clsSpeech::WordsPerMinute(std::int32_t rate) {
    // Rate 10 gives 175 × 3 = 525 words per minute, rate -10 gives 175 / 3 ≈ 58, and rate 5 gives
    // 175 × √3 ≈ 303.
    return static_cast<int>(std::lround(kNormalWordsPerMinute * std::pow(3.0, rate / 10.0)));
}

bool clsSpeech::EnginesInstalled() {
    // enginesAsked_ is set first, so Speak does not ask again. voicesPresent_ is only ever set
    // here, never cleared.
    enginesAsked_ = true;
    bool any = false;
    if (!platform::speechEngine().Voices().empty()) {
        voicesPresent_ = true;
        any = true;
    }
    if (modesPresent_) any = true;
    return any;
}

void clsSpeech::FindVoiceIndex() {
    // No mode of the older engine can match: there are none.
    voiceIndex_ = modesPresent_ ? 1 : 0;
}

std::vector<clsSpeech::VoiceEntry> clsSpeech::VoiceList() const {
    std::vector<VoiceEntry> entries;
    for (const platform::SpeechVoice& voice : platform::speechEngine().Voices()) {
        const std::size_t dash = voice.description.find(" -");
        // The description is cut at its first " -", so "Name - details" lists as "Name". Every
        // entry has kind 5.
        entries.push_back({dash == std::string::npos ? voice.description : voice.description.substr(0, dash), 5});
    }
    return entries;
}

void clsSpeech::FillVoiceList(QComboBox* combo) const {
    if (combo == nullptr) return;
    for (const VoiceEntry& entry : VoiceList()) combo->addItem(platform::FromAnsi(entry.text), entry.kind);
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

std::string clsSpeech::InstalledVoice() const {
    // A one-letter name stands for the default voice; a voice that is not
    // installed leaves the default voice speaking. The older engine's modes
    // speak with the default voice too.
    if (sapiVersion_ == "4" || voiceName_.size() <= 1) return {};
    return HasVoice(platform::speechEngine().Voices(), voiceName_) ? voiceName_ : std::string();
}

std::string clsSpeech::VoiceInUse() const {
    const std::string chosen = InstalledVoice();
    return chosen.empty() ? platform::speechEngine().DefaultVoice() : chosen;
}

void clsSpeech::Speak(const std::string& text) {
    // Once settled, sapiVersion_ holds "5" or "4" and this block is skipped. With no engine it
    // stays "0", and the message box returns on every call.
    if (sapiVersion_ == "0") {
        if (!enginesAsked_) EnginesInstalled();
        if (voicesPresent_) sapiVersion_ = "5";
        else if (modesPresent_) sapiVersion_ = "4";
        else {
            platform::ShowBox("You need to select a voice in Preferences before speech can be enabled.\r\n\r\n"
                              "Press F2 to open the Preferences screen and then select the Speech tab.\r\n",
                              platform::Buttons::OK, platform::Icon::Critical, "Speech Error");
            return;
        }
    }
    platform::SpeechRequest request;
    request.text = text;
    request.volume = volume_;
    if (sapiVersion_ == "5") {
        request.voice = InstalledVoice();
        request.wordsPerMinute = WordsPerMinute(speed_);
    } else if (sapiVersion_ == "4") {
        // The older scale is linear: speed -10 gives 50, 0 gives 150 and 10 gives 250 words per
        // minute.
        request.wordsPerMinute = 150 + 10 * speed_;
    } else {
        // Any other stored kind speaks nothing.
        return;
    }
    platform::speechEngine().Speak(request);
}

}  // namespace notify
