#pragma once
// Sound files made in code for the audio tests.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing {

// A mono 16-bit WAV of a quiet tone.
inline std::vector<std::uint8_t> Wav(float seconds, int rate = 22050) {
    const auto samples = static_cast<std::uint32_t>(seconds * float(rate));
    std::vector<std::uint8_t> out;
    auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    put32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000.0 * std::sin(i * 0.05))));
    }
    return out;
}

// The same as the bytes of a file.
inline std::string WavText(float seconds, int rate = 22050) {
    const std::vector<std::uint8_t> bytes = Wav(seconds, rate);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace engine::testing
