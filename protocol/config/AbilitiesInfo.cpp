/*
 * Keeps one ability table for the whole process and answers questions about it. Initialize, or
 * SetAbilitiesData directly, has to run first, because every query reads through AbilitiesData,
 * which throws while the table is unset. Setting it again replaces the contents for all callers.
 */
#include "protocol/config/AbilitiesInfo.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "protocol/config/IConfigsManager.h"

namespace Vornak::Common::Config {

namespace {

std::optional<AbilitiesInfo::CommonAbilitiesData>& Table() {
    // Built on first use, so it does not depend on the initialization order of other files.
    static std::optional<AbilitiesInfo::CommonAbilitiesData> table;
    return table;
}

}  // namespace

const AbilitiesInfo::CommonAbilitiesData& AbilitiesInfo::AbilitiesData() {
    if (!Table()) throw base::NullReferenceException();
    return *Table();
}

void AbilitiesInfo::SetAbilitiesData(CommonAbilitiesData abilitiesData) { Table() = std::move(abilitiesData); }

void AbilitiesInfo::Initialize(const IConfigsManager& configsManager) {
    SetAbilitiesData(configsManager.GetConfig<CommonAbilitiesData>());
}

bool AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID abilityID, AbilityUpgradeID abilityUpgradeID, int32_t currLevel,
                                         bool isAbilityChosen) {
    const AbilityData* ability = AbilitiesData().data.Find(abilityID);
    if (ability == nullptr) return false;
    if (!ability->upgrades) throw base::NullReferenceException();
    const UpgradeData* upgrade = ability->upgrades->Find(abilityUpgradeID);
    if (upgrade == nullptr || upgrade->lockData.requiredLevel != currLevel) return false;
    // The upgrade "none" is open only while the ability is not chosen, any other only once it is.
    // The level tested above must match exactly: a required level of 3 is closed again at 4.
    return (abilityUpgradeID == AbilityUpgradeID::none) != isAbilityChosen;
}

// Ids come in the table's own iteration order, not that of the types given; no types give an empty
// list.
std::vector<AbilitiesInfo::AbilityID> AbilitiesInfo::GetAbilitiesOfType(std::span<const AbilityType> types) {
    std::vector<AbilityID> abilities;
    for (const auto& [id, ability] : AbilitiesData().data) {
        if (std::find(types.begin(), types.end(), ability.type) != types.end()) abilities.push_back(id);
    }
    return abilities;
}

bool AbilitiesInfo::IsAbilityOfType(AbilityID abilityID, AbilityType abilityType) {
    const AbilityData* ability = AbilitiesData().data.Find(abilityID);
    // An unknown ability is of no type, so the answer is false rather than an exception.
    return ability != nullptr && ability->type == abilityType;
}

}  // namespace Vornak::Common::Config
