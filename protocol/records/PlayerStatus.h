#pragma once
// The receiving player's place in the match and the number of players. Only
// flagged values travel; the receiver updates just those.

#include <cstdint>
#include <string>

#include "base/EnumFlags.h"

namespace Vornak::Common::Status {

struct PlayerStatus {
    enum class ChangeFlags : uint8_t { place = 1, playersAmount = 2 };

    ChangeFlags changes{};
    int16_t place = 0;
    int16_t playersAmount = 0;

    bool IsPlaceChanged() const;
    bool ArePlayersAmountChanged() const;

    // 1 to 5.
    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const PlayerStatus&, const PlayerStatus&) = default;
};

VORNAK_FLAG_OPERATORS(PlayerStatus::ChangeFlags)

}  // namespace Vornak::Common::Status
