#pragma once
// Speaks a text with the chosen voice, rate and volume. Two engine kinds
// can be named in the settings: "5", the voices of the speech engine
// (espeak-ng here), and "4", the older engine modes, which this desktop
// does not have; a "4" from an older settings file still speaks, with the
// engine's default voice at the older engine's speed scale. "0" means none
// chosen yet: the first request takes the engine that is there.
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;

namespace notify {

class clsSpeech {
public:
    // A voice list entry as the settings dialog lists it: the text and the
    // engine kind (5 or 4) as its item data.
    struct VoiceEntry {
        std::string text;
        int kind = 5;
    };

    // Sets VoiceIndex from VoiceName among the older engine's modes.
    void FindVoiceIndex();
    std::vector<VoiceEntry> VoiceList() const;
    void FillVoiceList(QComboBox* combo) const;
    // True when at least one engine exists; records which. The first
    // request that needs to know asks, when nobody asked before.
    bool EnginesInstalled();

    const std::string& SapiVersion() const { return sapiVersion_; }
    void SapiVersion(const std::string& value) { sapiVersion_ = value; }
    // Returns at once; the text is spoken while the program goes on.
    void Speak(const std::string& text);
    std::int32_t Speed() const { return speed_; }
    void Speed(std::int32_t value);  // -10 .. 10, else 0
    std::int32_t VoiceIndex() const { return voiceIndex_; }
    void VoiceIndex(std::int32_t value) { voiceIndex_ = value; }
    const std::string& VoiceName() const { return voiceName_; }
    // The voice a request is spoken with: the chosen one when the engine
    // has it, else the engine's default ("" when it names none).
    std::string VoiceInUse() const;
    void VoiceName(const std::string& value) { voiceName_ = value; }
    std::int32_t Volume() const { return volume_; }
    void Volume(std::int32_t value);  // 0 .. 100, else 50

    // The engine's words per minute for a rate of -10 .. 10: each step
    // about a tenth of a tripling, 0 the engine's normal pace.
    static int WordsPerMinute(std::int32_t rate);

private:
    // The chosen voice when it is installed, else "" (the default voice).
    std::string InstalledVoice() const;

    std::string sapiVersion_ = "0";
    std::string voiceName_;
    std::int32_t voiceIndex_ = 0;
    std::int32_t speed_ = 0;
    std::int32_t volume_ = 0;
    bool enginesAsked_ = false;
    bool voicesPresent_ = false;
    // The older engine's modes: there are none on this desktop.
    bool modesPresent_ = false;
};

}  // namespace notify
