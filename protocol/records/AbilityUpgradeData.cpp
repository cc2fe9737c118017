#include "protocol/records/AbilityUpgradeData.h"

#include "protocol/records/ObjectExtensions.h"

namespace Vornak::Common::Input {

std::string AbilityUpgradeData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ level: " + ObjectExtensions::OwnText(level) +
           ", genes: " + ObjectExtensions::OwnText(genes) + " }";
}

}  // namespace Vornak::Common::Input
