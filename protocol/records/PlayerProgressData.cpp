/*
 * Prints the match progress and gives its encoded size; there are no change flags, so the values
 * always travel together.
 */
#include "protocol/records/PlayerProgressData.h"

#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"

namespace Vornak::Common::Input {

std::string PlayerProgressData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ revivesLeft: " + ObjectExtensions::OwnText(revivesLeft) +
           ", reviveTimeSeconds: " + ObjectExtensions::OwnText(reviveTimeSeconds) +
           ", sessionStartFuds: " + ObjectExtensions::OwnText(sessionStartFuds) +
           ", fudsDelta: " + ObjectExtensions::OwnText(fudsDelta) +
           ", newAvailableSkinsAmount: " + ObjectExtensions::OwnText(newAvailableSkinsAmount) + "}";
}

// The fields are five 4-byte values with no changes byte before them, so the result does not
// depend on their contents.
int32_t PlayerProgressData::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::PlayerProgressDataLayout);
}

}  // namespace Vornak::Common::Input
