#pragma once
// The shared ability table ("/abilities"): every configured ability with its
// kind and its upgrades (the `none` upgrade stands for taking the ability
// itself), and the gene-paid upgrade tracks. Filled once at start-up from
// the configuration registry and only read afterwards, so it takes no lock.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Dictionary.h"
#include "base/FieldTable.h"
#include "protocol/config/VocabularyNames.h"
#include "protocol/ids/AbilityID.h"
#include "protocol/ids/AbilityUpgradeID.h"

namespace Vornak::Common::Config {

class IConfigsManager;

class AbilitiesInfo {
public:
    using AbilityID = Input::AbilityID;
    using AbilityUpgradeID = Input::AbilityUpgradeID;

    enum class AbilityType : int32_t { active = 0, passive = 1, ultimate = 2, ultimatePassive = 3 };

    struct AbilityLockData {
        // The creature level at which the upgrade is offered.
        int32_t requiredLevel = 0;
    };

    struct UpgradeData {
        AbilityLockData lockData;
        int32_t activeTimeMs = 0;
        int32_t cooldownTimeMs = 0;
        int32_t innerCooldownTimeMs = 0;
        int32_t charges = 0;
    };

    struct AbilityData {
        AbilityType type = AbilityType::active;
        // Absent when the text gives none, which the queries report.
        std::optional<base::Dictionary<AbilityUpgradeID, UpgradeData>> upgrades;
    };

    struct GeneralUpgradeDescriptionData {
        // A display text with "{0}" for the parameter's value.
        std::string pattern;
        // The value at the start and at the end of the track.
        float from = 0.0f;
        float to = 0.0f;
    };

    struct GeneralUpgradeData {
        base::Dictionary<std::string, GeneralUpgradeDescriptionData> paramsDescriptions;
        // Entry i - 1 is the cost of the step from track level i.
        std::vector<int32_t> genesToUpgrade;
    };

    struct CommonAbilitiesData {
        base::Dictionary<AbilityID, AbilityData> data;
        // Gene fragments needed to assemble one gene.
        int32_t assemblyGeneCost = 0;
        base::Dictionary<AbilityID, GeneralUpgradeData> generalUpgradesData;
    };

    AbilitiesInfo() = delete;

    // Before Initialize or SetAbilitiesData: base::NullReferenceException.
    static const CommonAbilitiesData& AbilitiesData();
    static void SetAbilitiesData(CommonAbilitiesData abilitiesData);

    static void Initialize(const IConfigsManager& configsManager);

    // The upgrade is configured for exactly this level, and it is the ability
    // itself (none) while the ability is not chosen or a real upgrade once it
    // is. An ability without upgrades in the text: base::NullReferenceException.
    static bool IsAbilityUpgradeOpen(AbilityID abilityID, AbilityUpgradeID abilityUpgradeID, int32_t currLevel,
                                     bool isAbilityChosen);
    // The abilities of any of the kinds, in the order of the abilities text.
    static std::vector<AbilityID> GetAbilitiesOfType(std::span<const AbilityType> types);
    static bool IsAbilityOfType(AbilityID abilityID, AbilityType abilityType);
};

VORNAK_ENUM_NAMES(AbilitiesInfo::AbilityType, active, passive, ultimate, ultimatePassive)
VORNAK_FIELDS(AbilitiesInfo::AbilityLockData, requiredLevel)
VORNAK_FIELDS(AbilitiesInfo::UpgradeData, lockData, activeTimeMs, cooldownTimeMs, innerCooldownTimeMs, charges)
VORNAK_FIELDS(AbilitiesInfo::AbilityData, type, upgrades)
VORNAK_FIELDS(AbilitiesInfo::GeneralUpgradeDescriptionData, pattern, from, to)
VORNAK_FIELDS(AbilitiesInfo::GeneralUpgradeData, paramsDescriptions, genesToUpgrade)
VORNAK_FIELDS(AbilitiesInfo::CommonAbilitiesData, data, assemblyGeneCost, generalUpgradesData)

}  // namespace Vornak::Common::Config
