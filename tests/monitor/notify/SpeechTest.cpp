// The speech object on a fake engine, and the real engine writing WAVs.
#include "monitor/notify/speech/clsSpeech.h"

#include "platform/Sound.h"
#include "platform/Speech.h"
#include "platform/testing/FakeAudio.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <gtest/gtest.h>

#include <fstream>

namespace notify {
namespace {

// Values outside the accepted ranges are expected not to stick: speed 11 leaves 0 and volume 101
// or -1 gives 50, while -10 and 100 are kept. The rate scale spans a factor of three either way
// from 175 words a minute: 525 at 10, 58 at -10.
TEST(clsSpeech, SpeedAndVolumeKeepTheirRanges) {
    clsSpeech speech;
    speech.Speed(11);
    EXPECT_EQ(speech.Speed(), 0);
    speech.Speed(-10);
    EXPECT_EQ(speech.Speed(), -10);
    speech.Volume(101);
    EXPECT_EQ(speech.Volume(), 50);
    speech.Volume(-1);
    EXPECT_EQ(speech.Volume(), 50);
    speech.Volume(100);
    EXPECT_EQ(speech.Volume(), 100);
    EXPECT_EQ(clsSpeech::WordsPerMinute(0), 175);
    EXPECT_EQ(clsSpeech::WordsPerMinute(10), 525);
    EXPECT_EQ(clsSpeech::WordsPerMinute(-10), 58);
}

// The list is expected to show each voice's description cut before " - ", and the first entry is
// selected.
TEST(clsSpeech, VoiceListShowsTheNameBeforeTheDash) {
    platform::testing::FakeSpeechEngine engine({{"Anna", "Anna - English (United States)"}, {"Plain", "Plain"}});
    clsSpeech speech;
    QComboBox combo;
    speech.FillVoiceList(&combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Anna");
    EXPECT_EQ(combo.itemText(1), "Plain");
    EXPECT_EQ(combo.itemData(0).toInt(), 5);
    EXPECT_EQ(combo.currentIndex(), 0);
}

// The version "0" is replaced by the engine found, "5". One-letter and uninstalled voice names
// both fall back to the default voice, which is recorded as no name. Version "4" uses the older
// rate scale, and "7" speaks nothing, so four requests arrive of five.
TEST(clsSpeech, SpeaksAsynchronouslyWithTheChosenVoiceRateAndVolume) {
    platform::testing::FakeSpeechEngine engine;
    clsSpeech speech;
    ASSERT_TRUE(speech.EnginesInstalled());
    speech.FindVoiceIndex();
    EXPECT_EQ(speech.VoiceIndex(), 0) << "the older engine has no modes here";
    speech.SapiVersion("0");
    speech.VoiceName("Kurt");
    speech.Speed(5);
    speech.Volume(80);
    speech.Speak("hello. ");
    EXPECT_EQ(speech.SapiVersion(), "5") << "the engine found is kept";
    speech.VoiceName("K");  // one letter: the default voice
    speech.Speak("again. ");
    speech.VoiceName("Nobody");  // not installed: the default voice
    speech.Speak("third. ");
    speech.SapiVersion("4");
    speech.Speed(0);
    speech.Speak("older. ");
    speech.SapiVersion("7");
    speech.Speak("never. ");
    ASSERT_EQ(engine.spoken.size(), 4u);
    EXPECT_EQ(engine.spoken[0].text, "hello. ");
    EXPECT_EQ(engine.spoken[0].voice, "Kurt");
    EXPECT_EQ(engine.spoken[0].wordsPerMinute, clsSpeech::WordsPerMinute(5));
    EXPECT_EQ(engine.spoken[0].volume, 80);
    EXPECT_EQ(engine.spoken[1].voice, "");
    EXPECT_EQ(engine.spoken[2].voice, "");
    EXPECT_EQ(engine.spoken[3].wordsPerMinute, 150) << "the older engine's scale: 150 at speed 0";
}

// With no voices installed, each Speak shows the error box again and nothing reaches the engine.
TEST(clsSpeech, NoEngineAtAllShowsTheSpeechErrorBoxAndSpeaksNothing) {
    platform::testing::ScriptedMessageBoxes boxes;
    platform::testing::FakeSpeechEngine engine(std::vector<platform::SpeechVoice>{});
    clsSpeech speech;
    EXPECT_FALSE(speech.EnginesInstalled());
    speech.Speak("anyone? ");
    speech.Speak("anyone? ");
    EXPECT_TRUE(engine.spoken.empty());
    ASSERT_EQ(boxes.shown().size(), 2u) << "once per request";
    EXPECT_EQ(boxes.shown()[0].title, "Speech Error");
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes.shown()[0].text,
              "You need to select a voice in Preferences before speech can be enabled.\r\n\r\n"
              "Press F2 to open the Preferences screen and then select the Speech tab.\r\n");
}

// The second text says the phrase twice, so its sound must last more than 1.5 times as long as the
// first. Each sound is written to a file, then read back and checked as 22050 Hz, mono, 16-bit.
TEST(EspeakSpeech, WritesAWaveFileThatGrowsWithTheText) {
    std::vector<platform::SpeechVoice> voices = platform::speechEngine().Voices();
    ASSERT_FALSE(voices.empty()) << "espeak-ng and its voice data are installed";
    const QString folder = QString::fromStdString(qvtest::BinFolder()) + "/../notify-speech";
    ASSERT_TRUE(QDir().mkpath(folder));
    std::int64_t lengths[2] = {0, 0};
    const char* texts[2] = {"john smith on line 3. ", ", john smith on line 3, john smith on line 3. "};
    for (int i = 0; i < 2; ++i) {
        const std::optional<platform::PcmSound> sound = platform::SynthesizeSpeech({texts[i], "", 175, 100});
        ASSERT_TRUE(sound.has_value());
        const std::string path = folder.toStdString() + "/spoken-" + std::to_string(i + 1) + ".wav";
        std::ofstream(path, std::ios::binary) << platform::WaveBytes(*sound);
        // Read back through the wave reader, as a contact's wave file is.
        const std::optional<platform::PcmSound> read = platform::ReadWaveFile(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->sampleRate, 22050);
        EXPECT_EQ(read->channels, 1);
        EXPECT_EQ(read->bitsPerSample, 16);
        lengths[i] = read->DurationMs();
    }
    EXPECT_GT(lengths[0], 500);
    EXPECT_GT(lengths[1], lengths[0] * 3 / 2) << lengths[0] << " ms, then " << lengths[1] << " ms";
    // A voice that is not installed says nothing.
    EXPECT_FALSE(platform::SynthesizeSpeech({"x", "No Such Voice", 175, 100}).has_value());
}

// The default voice must appear in the voice list and must produce a sound.
TEST(EspeakSpeech, NamesTheDefaultVoiceAmongItsVoices) {
    const std::string name = platform::speechEngine().DefaultVoice();
    ASSERT_FALSE(name.empty());
    bool listed = false;
    for (const platform::SpeechVoice& v : platform::speechEngine().Voices()) listed = listed || v.name == name;
    EXPECT_TRUE(listed) << name;
    EXPECT_TRUE(platform::SynthesizeSpeech({"x", name, 175, 100}).has_value());
}

// An empty string and a RIFF header over junk parse to nothing. 800 one-byte mono samples at 8000
// Hz last 100 ms. Byte 20 of the 44-byte header is the format tag. Cutting to the header plus 100
// bytes leaves a data length that runs past the end.
TEST(WaveFile, DamagedAndForeignFilesPlayNothing) {
    EXPECT_FALSE(platform::ParseWave("").has_value());
    EXPECT_FALSE(platform::ParseWave("RIFF\x10\0\0\0WAVEjunk").has_value());
    platform::PcmSound s;
    s.sampleRate = 8000;
    s.bitsPerSample = 8;
    s.samples = std::string(800, '\x80');
    std::string bytes = platform::WaveBytes(s);
    EXPECT_EQ(platform::ParseWave(bytes)->DurationMs(), 100);
    bytes[20] = 3;  // a float encoding, not PCM
    EXPECT_FALSE(platform::ParseWave(bytes).has_value());
    // A data length past the end reads what is there.
    std::string cut = platform::WaveBytes(s).substr(0, 44 + 100);
    EXPECT_EQ(platform::ParseWave(cut)->samples.size(), 100u);
    EXPECT_FALSE(platform::ReadWaveFile("/nonexistent/ring.wav").has_value());
}

}  // namespace
}  // namespace notify
