#pragma once
// The account's ability upgrades and its soft-currency balance.

#include <cstdint>
#include <string>

#include "base/Dictionary.h"
#include "protocol/ids/AbilityID.h"
#include "protocol/records/AbilityUpgradeData.h"

namespace Vornak::Common::Input {

struct AbilitiesUpgradeData {
    int32_t fuds = 0;
    base::Dictionary<AbilityID, AbilityUpgradeData> abilitiesUpgrades;

    // 4 + 1 + 6 per entry.
    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    // Same balance and the same entries in the same order.
    friend bool operator==(const AbilitiesUpgradeData& a, const AbilitiesUpgradeData& b);
};

}  // namespace Vornak::Common::Input
