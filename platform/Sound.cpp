/*
 * Reads and writes PCM sound in RIFF wave form. ParseWave walks the chunks after the 12-byte
 * header, takes the format from "fmt " and returns at the first "data" chunk. WaveBytes writes the
 * fixed 44-byte header followed by the samples. ReadWaveFile reads the whole file and hands it to
 * ParseWave.
 */
#include "platform/Sound.h"

#include "platform/RegularFile.h"

#include <cstdint>

namespace platform {
namespace {

// Reads four bytes, lowest first; the caller must make sure that at + 4 is within b.
std::uint32_t Le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

// Counts whole frames and then milliseconds. For example, 44100 bytes of mono 16-bit sound is
// 22050 frames, which at 22050 Hz gives 1000 ms. A partial last frame is dropped.
std::int64_t PcmSound::DurationMs() const {
    const std::int64_t frame = static_cast<std::int64_t>(channels) * (bitsPerSample / 8);
    // A zero or negative frame size (such as bitsPerSample below 8) or rate gives 0 instead of
    // dividing by zero.
    if (frame <= 0 || sampleRate <= 0) return 0;
    return static_cast<std::int64_t>(samples.size()) / frame * 1000 / sampleRate;
}

std::optional<PcmSound> ParseWave(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    PcmSound sound;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint64_t size = Le32(bytes, at + 4);
        const std::size_t body = at + 8;
        // A damaged length runs to the end of what is there, no further.
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(size, bytes.size() - body));
        if (id == "fmt ") {
            if (length < 16 || Le16(bytes, body) != 1) return std::nullopt;  // PCM only
            sound.channels = Le16(bytes, body + 2);
            sound.sampleRate = static_cast<int>(Le32(bytes, body + 4));
            sound.bitsPerSample = Le16(bytes, body + 14);
            if (sound.channels < 1 || sound.channels > 8 || sound.sampleRate < 1000 || sound.sampleRate > 192000 ||
                (sound.bitsPerSample != 8 && sound.bitsPerSample != 16))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            // A data chunk before any format chunk cannot be read. The first data chunk ends the
            // walk, and later chunks are ignored.
            if (!haveFormat) return std::nullopt;
            sound.samples = bytes.substr(body, length);
            return sound;
        }
        // Chunk bodies are padded to an even length, so a 3-byte body advances by 4. Overshooting
        // the end by that pad byte just ends the loop.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

std::string WaveBytes(const PcmSound& sound) {
    // Bytes per frame; the byte rate below is sampleRate times this, e.g. 22050 × 2 = 44100.
    const auto blockAlign = static_cast<std::uint16_t>(sound.channels * (sound.bitsPerSample / 8));
    std::string out = "RIFF";
    // Counts everything after these first 8 bytes: "WAVE" (4), the format chunk (24) and the data
    // header (8), making 36, plus the samples.
    Put32(out, static_cast<std::uint32_t>(36 + sound.samples.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(sound.channels));
    Put32(out, static_cast<std::uint32_t>(sound.sampleRate));
    Put32(out, static_cast<std::uint32_t>(sound.sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, static_cast<std::uint16_t>(sound.bitsPerSample));
    out += "data";
    Put32(out, static_cast<std::uint32_t>(sound.samples.size()));
    out += sound.samples;
    return out;
}

std::optional<PcmSound> ReadWaveFile(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return ParseWave(*bytes);
}

}  // namespace platform
