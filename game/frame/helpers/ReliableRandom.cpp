/*
 * Turns one locked 64-bit generator into integer ranges, shaped fractions, yes-or-no checks and
 * weighted picks. Integer draws go through Below, which may step the generator more than once, and
 * fractional draws go through Unit, which steps it exactly once. Since all callers share the one
 * sequence, adding or reordering draws anywhere changes what later callers get from the same seed.
 */
#include "game/frame/helpers/ReliableRandom.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>

namespace Vornak::Helpers {

namespace {

// The generator and its lock; made at first use.
class Source {
public:
    static Source& Instance() {
        static Source source;
        return source;
    }

    void Seed(std::uint64_t seed) {
        const std::lock_guard lock(mutex_);
        engine_.seed(seed);
    }

    // Uniform over [0, span] (span < 2^63), by rejection of the partial top block.
    std::uint64_t Below(std::uint64_t span) {
        const std::lock_guard lock(mutex_);
        const std::uint64_t range = span + 1;
        // The limit is a multiple of `range`, so each remainder is equally likely below it. For a
        // range of 10 the maximum ends in 5 and leaves remainder 5, so the six highest draws are
        // thrown away and redrawn.
        const std::uint64_t limit =
            std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % range;
        std::uint64_t draw;
        do {
            draw = engine_();
        } while (draw >= limit);
        return draw % range;
    }

    // Uniform in [0, 1) with 53 random bits.
    double Unit() {
        const std::lock_guard lock(mutex_);
        // The shift keeps the top 53 bits, as many as a double holds exactly; the largest result
        // is 1 - 2^-53, so 1 is never reached.
        return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    }

private:
    Source() : engine_(TickCount()) {}

    // The system's millisecond tick count, as a signed 32-bit count.
    static std::uint64_t TickCount() {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
    }

    std::mutex mutex_;
    std::mt19937_64 engine_;
};

}  // namespace

int ReliableRandom::Next(int minInclusiveValue, int maxInclusiveValue) {
    // Taken in 64 bits because the full int range has a span of 4294967295, which would overflow
    // an int.
    const std::int64_t span = std::int64_t{maxInclusiveValue} - minInclusiveValue;
    if (span == -1) return minInclusiveValue;
    if (span < 0) {
        throw base::ArgumentOutOfRangeException("minValue", "'minValue' cannot be greater than maxValue.");
    }
    return static_cast<int>(minInclusiveValue +
                            static_cast<std::int64_t>(Source::Instance().Below(static_cast<std::uint64_t>(span))));
}

double ReliableRandom::NextDouble(ProbabilityDistribution distribution, double lambda) {
    const double u = Source::Instance().Unit();
    double result = u;
    // Both shapes map u = 0 to 0 and u = 1 to 1 and bend the way between. With lambda 2 and u =
    // 0.5, exponentialDown gives about 0.27 and exponentialUp about 0.73.
    switch (distribution) {
        case ProbabilityDistribution::exponentialDown:
            result = (std::exp(lambda * (u - 1.0)) - std::exp(-lambda)) / (1.0 - std::exp(-lambda));
            break;
        case ProbabilityDistribution::exponentialUp:
            result = (std::exp(-lambda * (u - 1.0)) - std::exp(lambda)) / (1.0 - std::exp(lambda));
            break;
        case ProbabilityDistribution::none: break;
    }
    return std::clamp(result, 0.0, 1.0);
}

float ReliableRandom::Next(float minValue, float maxValue, ProbabilityDistribution distribution, double lambda) {
    return static_cast<float>(minValue + (maxValue - minValue) * NextDouble(distribution, lambda));
}

bool ReliableRandom::CheckProbability(float probability, ProbabilityDistribution distribution, double lambda) {
    return probability >= Next(std::numeric_limits<float>::denorm_min(), 1.0f, distribution, lambda);
}

void ReliableRandom::Seed(std::uint64_t seed) { Source::Instance().Seed(seed); }

// Draws from 1 to the sum and subtracts weights until nothing is left. With weights 2, 0, 3 a draw
// of 2 ends at index 0, while a draw of 3 leaves 1, passes the zero weight and ends at index 2.
std::size_t ReliableRandom::WeightedIndex(std::span<const int> weights, std::size_t valueCount) {
    std::int64_t sum = 0;
    for (const int weight : weights) sum += weight;
    const auto clampedSum = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // A sum of 0 draws 1 (the one-short inversion); a negative sum is the argument error.
    std::int64_t rest = Next(1, clampedSum);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        rest -= weights[i];
        if (rest <= 0) {
            // Surplus weights raise the error only when one of them is picked.
            if (i >= valueCount) throw base::IndexOutOfRangeException();
            return i;
        }
    }
    // Reached when there are no weights or all are 0, as the draw of 1 is then never used up.
    return 0;
}

}  // namespace Vornak::Helpers
