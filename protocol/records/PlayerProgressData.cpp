#include "protocol/records/PlayerProgressData.h"

#include "protocol/records/ObjectExtensions.h"

namespace Vornak::Common::Input {

std::string PlayerProgressData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ revivesLeft: " + ObjectExtensions::OwnText(revivesLeft) +
           ", reviveTimeSeconds: " + ObjectExtensions::OwnText(reviveTimeSeconds) +
           ", sessionStartFuds: " + ObjectExtensions::OwnText(sessionStartFuds) +
           ", fudsDelta: " + ObjectExtensions::OwnText(fudsDelta) +
           ", newAvailableSkinsAmount: " + ObjectExtensions::OwnText(newAvailableSkinsAmount) + "}";
}

}  // namespace Vornak::Common::Input
