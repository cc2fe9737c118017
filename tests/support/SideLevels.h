#pragma once
// A post-mix tap: what the mixer sends out, summed per side, and the number
// of samples seen (the mixer's own thread adds). One at a time: it takes the
// mixer's post-mix slot while it lives.

#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace engine::testing {

class SideLevels {
public:
    SideLevels() { Mix_SetPostMix(&SideLevels::Add, this); }
    ~SideLevels() { Mix_SetPostMix(nullptr, nullptr); }
    SideLevels(const SideLevels&) = delete;
    SideLevels& operator=(const SideLevels&) = delete;

    void Reset() {
        left_ = 0;
        right_ = 0;
        samples_ = 0;
    }
    std::uint64_t left() const { return left_; }
    std::uint64_t right() const { return right_; }
    // Per side.
    std::uint64_t samples() const { return samples_; }
    // The mean absolute sample of both sides since the last Reset (0 when nothing was mixed).
    double mean() const {
        const std::uint64_t n = samples_;
        return n == 0 ? 0.0 : double(left_ + right_) / (2.0 * double(n));
    }

private:
    static void Add(void* self, Uint8* stream, int length) {
        auto& levels = *static_cast<SideLevels*>(self);
        const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
        std::uint64_t sides[2] = {0, 0};
        for (int i = 0; i < length / 2; ++i) sides[i % 2] += static_cast<std::uint64_t>(std::abs(int{samples[i]}));
        levels.left_ += sides[0];
        levels.right_ += sides[1];
        levels.samples_ += static_cast<std::uint64_t>(length / 4);
    }

    std::atomic<std::uint64_t> left_{0};
    std::atomic<std::uint64_t> right_{0};
    std::atomic<std::uint64_t> samples_{0};
};

}  // namespace engine::testing
