#pragma once
// The process-wide random source of the simulation, the world generators and
// the services (bot and critter decisions, placement, sizes, colours and
// kinds of world objects, random abilities, skins, nicknames, revive
// positions). Safe from any thread: every draw takes the one lock for one
// generator call. Presentation choices use the engine's own random range.
//
// The generator is made at first use and seeded with the system's
// millisecond tick count then, so runs differ. Seed() is the seam through
// which a test or a replay makes the sequence repeatable; the draws are
// defined here bit for bit (64-bit Mersenne Twister, exact range reduction),
// so a seed gives the same sequence with every standard library.

#include "base/Exceptions.h"
#include "base/FieldTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Vornak::Helpers {

class ReliableRandom {
public:
    enum class ProbabilityDistribution : std::int32_t {
        none = 0,
        exponentialDown = 1,
        exponentialUp = 2,
    };

    // Uniform from min to max, both included. max = min - 1 gives min; a
    // larger inversion raises the argument error.
    static int Next(int minInclusiveValue, int maxInclusiveValue);
    // In [0, 1]: uniform (none; lambda ignored), or shaped towards small
    // (exponentialDown) or large (exponentialUp) results for lambda > 0.
    // The exponential shapes need a non-zero lambda.
    static double NextDouble(ProbabilityDistribution distribution, double lambda);
    // minValue + (maxValue - minValue) * NextDouble(distribution, lambda).
    static float Next(float minValue, float maxValue, ProbabilityDistribution distribution, double lambda);
    // True when `probability` is at least a draw from the smallest positive
    // float to 1: never for 0 or less, always for 1 or more.
    static bool CheckProbability(float probability, ProbabilityDistribution distribution, double lambda);

    // One of the enumeration's values (those with names), each equally likely.
    template <class T>
    requires base::HasEnumNames<T>
    static T NextEnum() {
        const std::vector<T> values = ValuesAscending<T>();
        return values[static_cast<std::size_t>(Next(0, static_cast<int>(values.size()) - 1))];
    }

    // One of the enumeration's values chosen by weight: weights[i] belongs to
    // the i-th value in ascending order of value. Weights that are all 0 (or
    // negative) give the first value.
    template <class T>
    requires base::HasEnumNames<T>
    static T NextEnumWeighted(std::span<const int> weights) {
        const std::vector<T> values = ValuesAscending<T>();
        return values[WeightedIndex(weights, values.size())];
    }

    // Restarts the sequence from `seed` (tests and replays).
    static void Seed(std::uint64_t seed);

private:
    template <class T>
    static std::vector<T> ValuesAscending() {
        std::vector<T> values;
        for (const auto& entry : base::EnumNamesOf<T>.names) values.push_back(entry.value);
        std::stable_sort(values.begin(), values.end());
        return values;
    }
    static std::size_t WeightedIndex(std::span<const int> weights, std::size_t valueCount);
};

VORNAK_ENUM_NAMES(ReliableRandom::ProbabilityDistribution, none, exponentialDown, exponentialUp)

}  // namespace Vornak::Helpers
