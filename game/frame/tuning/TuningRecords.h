#pragma once
// The records of the ability system and the simulation that the tuning's
// JSON assets hold, declared ahead of their owners (subsystem 6), which
// define them in these namespaces (their fields are their JSON keys) and
// register their readers (TuningRecord<T>::Register()).

namespace Vornak::Game::Abilities::Config {
struct AgilityAbilityData;
struct BiteShieldAbilityData;
struct BurrowAbilityData;
struct ChargeAbilityData;
struct FlyAbilityData;
struct FrenzyAbilityData;
struct HerbivoreAbilityData;
struct LeapAbilityData;
struct LungeAbilityData;
struct PacifyAbilityData;
struct PoisonAbilityData;
struct RoarAbilityData;
struct SaberToothedAbilityData;
struct SpitAbilityData;
struct SprintAbilityData;
struct StalkAbilityData;
struct StompAbilityData;
struct SuddenStrikeAbilityData;
}  // namespace Vornak::Game::Abilities::Config

namespace Vornak::Game::Config {
struct CrittersData;
struct PlayerData;
struct ProjectilesData;
struct SkinsData;
}  // namespace Vornak::Game::Config
