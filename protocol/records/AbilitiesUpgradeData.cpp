/*
 * Gives the upgrade record its wire size, debug text and equality. The size comes from walking the
 * same layout that ClientServerSerializer writes and reads, so a layout change carries over to it.
 */
#include "protocol/records/AbilitiesUpgradeData.h"

#include <algorithm>

#include "protocol/config/VocabularyNames.h"
#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"

namespace Vornak::Common::Input {

int32_t AbilitiesUpgradeData::GetSizeInBytes() const {
    // The total grows with the dictionary: three entries take 4 + 1 + 18 = 23 bytes.
    return Serialization::LayoutSize(*this, &Serialization::Layouts::AbilitiesUpgradeDataLayout);
}

std::string AbilitiesUpgradeData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ fuds: " + ObjectExtensions::OwnText(fuds) +
           ", abilitiesUpgrades: " + ObjectExtensions::ToStringDetailed(abilitiesUpgrades) + " }";
}

// Both ranges are given with their ends, so dictionaries of different length compare unequal
// instead of being read past the shorter one.
bool operator==(const AbilitiesUpgradeData& a, const AbilitiesUpgradeData& b) {
    return a.fuds == b.fuds && std::equal(a.abilitiesUpgrades.begin(), a.abilitiesUpgrades.end(),
                                          b.abilitiesUpgrades.begin(), b.abilitiesUpgrades.end());
}

}  // namespace Vornak::Common::Input
