/*
 * Hands the type list of this layer's settings records to the tuning registry. A load-time hook
 * runs Register, which expands one list into a registration call per record type. No state is kept
 * here; what is registered lives behind TuningRecord, so a record left out of the list is not
 * registered by this code.
 */
#include "game/sim/SimulationRecords.h"

#include "engine/application/LoadTimeHooks.h"
#include "game/frame/tuning/TuningRecord.h"
#include "game/sim/abilities/config/AgilityAbilityData.h"
#include "game/sim/abilities/config/BiteShieldAbilityData.h"
#include "game/sim/abilities/config/BurrowAbilityData.h"
#include "game/sim/abilities/config/ChargeAbilityData.h"
#include "game/sim/abilities/config/FlyAbilityData.h"
#include "game/sim/abilities/config/FrenzyAbilityData.h"
#include "game/sim/abilities/config/HerbivoreAbilityData.h"
#include "game/sim/abilities/config/LeapAbilityData.h"
#include "game/sim/abilities/config/LungeAbilityData.h"
#include "game/sim/abilities/config/PacifyAbilityData.h"
#include "game/sim/abilities/config/PoisonAbilityData.h"
#include "game/sim/abilities/config/RoarAbilityData.h"
#include "game/sim/abilities/config/SaberToothedAbilityData.h"
#include "game/sim/abilities/config/SpitAbilityData.h"
#include "game/sim/abilities/config/SprintAbilityData.h"
#include "game/sim/abilities/config/StalkAbilityData.h"
#include "game/sim/abilities/config/StompAbilityData.h"
#include "game/sim/abilities/config/SuddenStrikeAbilityData.h"
#include "game/sim/config/ProjectilesData.h"

namespace Vornak::Game::Config {

namespace {

// The comma fold calls Register for one type after another, left to right, and discards any
// results. An empty list would compile and do nothing.
template <class... Records>
void RegisterAll() {
    (Vornak::Global::TuningRecord<Records>::Register(), ...);
}

}  // namespace

void SimulationRecords::Register() {
    using namespace Abilities::Config;
    // A new record type needs its include above and its name in this list.
    RegisterAll<AgilityAbilityData, BiteShieldAbilityData, BurrowAbilityData, ChargeAbilityData, FlyAbilityData,
                FrenzyAbilityData, HerbivoreAbilityData, LeapAbilityData, LungeAbilityData, PacifyAbilityData,
                PoisonAbilityData, RoarAbilityData, SaberToothedAbilityData, SpitAbilityData, SprintAbilityData,
                StalkAbilityData, StompAbilityData, SuddenStrikeAbilityData, ProjectilesData>();
}

void SimulationRecords::RegisterLoadHooks(engine::LoadTimeHooks& hooks) {
    // Register is static, so its address is a plain function pointer and the hook needs no object
    // to outlive it.
    hooks.Add(engine::RuntimeInitializeLoadType::SubsystemRegistration, "SimulationRecords.Register", &Register);
}

}  // namespace Vornak::Game::Config
