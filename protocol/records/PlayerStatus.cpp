/*
 * Answers which values of a player status are flagged, and sizes and prints it. Test the flag
 * before using a value, as an unflagged one may just be its default 0.
 */
#include "protocol/records/PlayerStatus.h"

#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"

namespace Vornak::Common::Status {

bool PlayerStatus::IsPlaceChanged() const { return HasFlag(changes, ChangeFlags::place); }

bool PlayerStatus::ArePlayersAmountChanged() const { return HasFlag(changes, ChangeFlags::playersAmount); }

// Each flagged value adds two bytes to the changes byte: with only place flagged the size is 3.
int32_t PlayerStatus::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::PlayerStatusLayout);
}

std::string PlayerStatus::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ changes: " + ObjectExtensions::BinaryDigits(changes) + ", place: " + ObjectExtensions::OwnText(place) +
           ", playersAmount: " + ObjectExtensions::OwnText(playersAmount) + " }";
}

}  // namespace Vornak::Common::Status
