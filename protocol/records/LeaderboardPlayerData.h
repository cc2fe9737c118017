#pragma once
// One leaderboard row, delta coded by row position: only flagged values
// travel. isMine travels in every row and is always applied.

#include <cstdint>
#include <string>

#include "base/EnumFlags.h"

namespace Vornak::Common::Status {

struct LeaderboardPlayerData {
    enum class ChangeFlags : uint8_t { nickname = 1, mass = 2, hasCrown = 4 };

    ChangeFlags changes{};
    std::string nickname;
    int32_t mass = 0;
    bool hasCrown = false;
    bool isMine = false;

    bool IsNicknameChanged() const;
    bool IsMassChanged() const;
    bool IsHasCrownChanged() const;

    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const LeaderboardPlayerData&, const LeaderboardPlayerData&) = default;
};

VORNAK_FLAG_OPERATORS(LeaderboardPlayerData::ChangeFlags)

}  // namespace Vornak::Common::Status
