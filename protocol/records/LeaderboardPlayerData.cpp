/*
 * Tells which values of a leaderboard row are flagged as changed, and gives the row's encoded size
 * and text form.
 */
#include "protocol/records/LeaderboardPlayerData.h"

#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"

namespace Vornak::Common::Status {

// Reads the flag, not the text: an empty nickname with its flag set is a change, and a filled one
// without it is not.
bool LeaderboardPlayerData::IsNicknameChanged() const { return HasFlag(changes, ChangeFlags::nickname); }

bool LeaderboardPlayerData::IsMassChanged() const { return HasFlag(changes, ChangeFlags::mass); }

bool LeaderboardPlayerData::IsHasCrownChanged() const { return HasFlag(changes, ChangeFlags::hasCrown); }

// The size depends on the flags, so set changes before asking for it.
int32_t LeaderboardPlayerData::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::LeaderboardPlayerDataLayout);
}

std::string LeaderboardPlayerData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ changes: " + ObjectExtensions::BinaryDigits(changes) + ", nickname: " + nickname +
           ", mass: " + ObjectExtensions::OwnText(mass) + ", hasCrown: " + ObjectExtensions::OwnText(hasCrown) +
           ", isMine: " + ObjectExtensions::OwnText(isMine) + " }";
}

}  // namespace Vornak::Common::Status
