#pragma once
// The progress shown at the end of a match. 20 bytes.

#include <cstdint>
#include <string>

namespace Vornak::Common::Input {

struct PlayerProgressData {
    int32_t revivesLeft = 0;
    float reviveTimeSeconds = 0.0f;
    int32_t sessionStartFuds = 0;  // soft-currency balance when the session started
    int32_t fudsDelta = 0;         // soft currency earned
    int32_t newAvailableSkinsAmount = 0;

    PlayerProgressData() = default;
    PlayerProgressData(int32_t revivesLeft, float reviveTimeSeconds, int32_t sessionStartFuds, int32_t fudsDelta,
                       int32_t newAvailableSkinsAmount)
        : revivesLeft(revivesLeft),
          reviveTimeSeconds(reviveTimeSeconds),
          sessionStartFuds(sessionStartFuds),
          fudsDelta(fudsDelta),
          newAvailableSkinsAmount(newAvailableSkinsAmount) {}

    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const PlayerProgressData&, const PlayerProgressData&) = default;
};

}  // namespace Vornak::Common::Input
