/*
 * Builds the classes that hold the tuning's plain numbers, flags, texts and vectors entirely by
 * macro expansion, so there is no written class body to search for. A list macro calls its
 * parameter X once per value, and the VORNAK_TUNING_VALUE_ASSET line after it runs that list three
 * times: for the getters, for the private fields and for the field table. Data enters through the
 * table and is read through const getters, as the classes have no setters. A new value therefore
 * needs one list entry and nothing else here, while renaming one changes its field, getter and
 * table entry together.
 */
#pragma once
// The seven value assets of the tuning: one table per asset gives each
// value's field (_<controller>_<value>_<type>), its getter
// (gm_<controller>_<value>_<type>; sv_<value>_<type> on the server asset)
// and its place in the asset file. The last part of a name tells the type:
// f float, i int, d double, b bool, s text, v and x a 2D vector. No value has
// a default of its own: every one is 0, false, empty or the zero vector until
// the asset's file sets it.

#include "game/frame/tuning/TuningValues.h"

namespace Vornak::Global {

// X stands for a macro that the asset macro passes in, so the list generates nothing by itself.
// X(botCtrl_senseRadius, f) becomes the field _botCtrl_senseRadius_f and the getter
// gm_botCtrl_senseRadius_f(); changing f to d therefore renames both, and callers of the old
// getter no longer compile. The letter must be an alias in TuningTypes, where v and x are the same
// vector type and differ only in the generated names. Entries take no separators, because the
// table expansion puts its own comma before each one. Every line but the last needs its trailing
// backslash, or the list ends early.
#define VORNAK_BOT_CONTROLLER_CONFIG_VALUES(X)     \
    X(botCtrl_senseRadius, f)                      \
    X(botCtrl_wallDetectionRadius, f)              \
    X(botCtrl_botSkillProbabilityLambda, f)        \
    X(botCtrl_unburrowSkillThreshold, f)           \
    X(botCtrl_landSkillThreshold, f)               \
    X(botCtrl_customSkinSkillThreshold, f)         \
    X(botCtrl_flyEnemyReactSkillThreshold, f)      \
    X(botCtrl_botMaxRotationSpeedFrom, f)          \
    X(botCtrl_botMaxRotationSpeedTo, f)            \
    X(botCtrl_botEatGetLimitPercentage, d)         \
    X(botCtrl_herbivoreBonusDecreasePercentage, d) \
    X(botCtrl_projectilesEvadePriority, f)         \
    X(botCtrl_wallEvadeMaxPriority, f)             \
    X(botCtrl_aiForceMaxRatio, f)                  \
    X(botCtrl_fruitGatherAngleCone, f)             \
    X(botCtrl_pursueAngleCone, f)                  \
    X(botCtrl_projectilesEvadeAngleCone, f)        \
    X(botCtrl_towardsAngleThreshold, f)            \
    X(botCtrl_safeCircleDistance, f)               \
    X(botCtrl_minVictimScaleRatio, f)              \
    X(botCtrl_enemyPredictionSteps, f)             \
    X(botCtrl_protectTimeFrom, f)                  \
    X(botCtrl_protectTimeTo, f)                    \
    X(botCtrl_directionChangeTime, f)              \
    X(botCtrl_fearTime, f)                         \
    X(botCtrl_eggedTimeFrom, f)                    \
    X(botCtrl_eggedTimeTo, f)                      \
    X(botCtrl_minVisibleOpacity, f)                \
    X(botCtrl_maxFearableOpacity, f)               \
    X(botCtrl_protectBoxColliderOffset, v)         \
    X(botCtrl_protectBoxColliderSize, v)

// The list is passed by name without parentheses, which leaves it unexpanded until the macro calls
// it with each generator. The prefix is pasted onto VORNAK_TUNING_GETTER_, so it must be gm or sv,
// which have such a macro. No semicolon follows, since the expansion ends with its own. Fields are
// declared and entered in the table in list order. A name repeated with the same letter declares
// one field twice and fails to compile, whereas another letter makes a second, separate value.
// Getters return a reference into the asset, so it must not be kept longer than the asset lives.
VORNAK_TUNING_VALUE_ASSET(VornakBotControllerConfig, gm, VORNAK_BOT_CONTROLLER_CONFIG_VALUES)

#define VORNAK_GAME_STATUS_CONFIG_VALUES(X) \
    X(statusCtrl_statusRefreshTime, f)      \
    X(statusCtrl_leaderboardRefreshTime, f) \
    X(statusCtrl_mapRefreshTime, f)         \
    X(statusCtrl_leaderboardSize, i)        \
    X(progressSaveCtrl_minStartMass, i)     \
    X(progressSaveCtrl_minStartBonusMass, i)

VORNAK_TUNING_VALUE_ASSET(VornakGameStatusConfig, gm, VORNAK_GAME_STATUS_CONFIG_VALUES)

#define VORNAK_GENERATORS_CONFIG_VALUES(X)   \
    X(projectileGen_spitsPoolAmount, i)      \
    X(projectileGen_bombsPoolAmount, i)      \
    X(projectileGen_footprintsPoolAmount, i) \
    X(botGen_maxBotsAmount, i)               \
    X(botGen_botsNicknamesFile, s)           \
    X(botGen_defaultNicknameProbability, f)  \
    X(botGen_safeRadius, f)

VORNAK_TUNING_VALUE_ASSET(VornakGeneratorsConfig, gm, VORNAK_GENERATORS_CONFIG_VALUES)

#define VORNAK_MAP_OBJECT_CONTROLLERS_CONFIG_VALUES(X)   \
    X(fruitCtrl_fruitScale, x)                           \
    X(fruitCtrl_mainColliderOffset, v)                   \
    X(fruitCtrl_mainColliderRadius, f)                   \
    X(stoneCtrl_stoneRestitution, f)                     \
    X(stoneCtrl_stone1FirstColliderOffset, v)            \
    X(stoneCtrl_stone1FirstColliderRadius, f)            \
    X(stoneCtrl_stone1SecondColliderOffset, v)           \
    X(stoneCtrl_stone1SecondColliderRadius, f)           \
    X(stoneCtrl_stone2FirstColliderOffset, v)            \
    X(stoneCtrl_stone2FirstColliderRadius, f)            \
    X(stoneCtrl_stone2SecondColliderOffset, v)           \
    X(stoneCtrl_stone2SecondColliderRadius, f)           \
    X(stoneCtrl_stone3MainColliderOffset, v)             \
    X(stoneCtrl_stone3MainColliderRadius, f)             \
    X(bushCtrl_mainColliderOffset, v)                    \
    X(bushCtrl_mainColliderRadius, f)                    \
    X(flowerCtrl_mainColliderOffset, v)                  \
    X(flowerCtrl_mainColliderRadius, f)                  \
    X(treeCtrl_treeRestitution, f)                       \
    X(treeCtrl_boleColliderOffset, v)                    \
    X(treeCtrl_boleColliderRadius, f)                    \
    X(treeCtrl_mainColliderOffset, v)                    \
    X(treeCtrl_mainColliderRadius, f)                    \
    X(treeCtrl_smallTreeMinSizeEaterNormalizedScale, f)  \
    X(treeCtrl_smallTreeMaxSizeEaterNormalizedScale, f)  \
    X(treeCtrl_mediumTreeMinSizeEaterNormalizedScale, f) \
    X(treeCtrl_mediumTreeMaxSizeEaterNormalizedScale, f) \
    X(treeCtrl_largeTreeMinSizeEaterNormalizedScale, f)  \
    X(treeCtrl_largeTreeMaxSizeEaterNormalizedScale, f)  \
    X(treeCtrl_smallTreeContainedMassFrom, i)            \
    X(treeCtrl_smallTreeContainedMassTo, i)              \
    X(treeCtrl_mediumTreeContainedMassFrom, i)           \
    X(treeCtrl_mediumTreeContainedMassTo, i)             \
    X(treeCtrl_largeTreeContainedMassFrom, i)            \
    X(treeCtrl_largeTreeContainedMassTo, i)

VORNAK_TUNING_VALUE_ASSET(VornakMapObjectControllersConfig, gm, VORNAK_MAP_OBJECT_CONTROLLERS_CONFIG_VALUES)

#define VORNAK_PLAYER_CONFIG_OBJECT_VALUES(X)           \
    X(playerCtrl_abilitiesSlotsAmount, i)               \
    X(playerCtrl_abilitiesMaxUpgradeLevel, i)           \
    X(playerCtrl_isBiteShieldEnabled, b)                \
    X(playerCtrl_maxSpeed, f)                           \
    X(playerCtrl_minSpeed, f)                           \
    X(playerCtrl_maxRotationSpeed, f)                   \
    X(playerCtrl_minRotationSpeed, f)                   \
    X(playerCtrl_maxOverallSpeed, f)                    \
    X(playerCtrl_maxMass, f)                            \
    X(playerCtrl_instantSwallowMinSizeRatio, f)         \
    X(playerCtrl_fruitMass, f)                          \
    X(playerCtrl_maxBiteAngle, f)                       \
    X(playerCtrl_minWeakAngle, f)                       \
    X(playerCtrl_maxEatAngle, f)                        \
    X(playerCtrl_ricochetAngle, f)                      \
    X(playerCtrl_biteOffPercentage, d)                  \
    X(playerCtrl_enemyBiteOffPercentage, d)             \
    X(playerCtrl_eatLimitPercentage, d)                 \
    X(playerCtrl_eatGetLimitPercentage, d)              \
    X(playerCtrl_eatSwallowLimitPercentage, d)          \
    X(playerCtrl_bittenLimitPercentage, d)              \
    X(playerCtrl_massSavePercentage, d)                 \
    X(playerCtrl_maxMassSavePercentage, d)              \
    X(playerCtrl_biteCooldown, f)                       \
    X(playerCtrl_defaultRestitution, f)                 \
    X(playerCtrl_eggRestitution, f)                     \
    X(playerCtrl_biteHitRestitution, f)                 \
    X(playerCtrl_borderHitRestitution, f)               \
    X(playerCtrl_weakHitRestitution, f)                 \
    X(playerCtrl_massSmooth, f)                         \
    X(playerCtrl_opacitySmooth, f)                      \
    X(playerCtrl_rotationSmooth, f)                     \
    X(playerCtrl_baseAcceleration, f)                   \
    X(playerCtrl_baseOpacity, f)                        \
    X(playerCtrl_baseBiteRepulsionBoost, f)             \
    X(playerCtrl_baseBiteSpeedBoost, f)                 \
    X(playerCtrl_maxSpeedDecreasePercentage, f)         \
    X(playerCtrl_maxRotationSpeedDecreasePercentage, f) \
    X(playerCtrl_objectRadius, f)                       \
    X(playerCtrl_additionalEggedTime, f)                \
    X(playerCtrl_projectileLaunchPoint, v)              \
    X(playerCtrl_leftFootprintSetPoint, v)              \
    X(playerCtrl_rightFootprintSetPoint, v)             \
    X(playerCtrl_generalBoxColliderOffset, v)           \
    X(playerCtrl_generalBoxColliderSize, v)             \
    X(playerCtrl_firstEggColliderOffset, v)             \
    X(playerCtrl_firstEggColliderRadius, f)             \
    X(playerCtrl_secondEggColliderOffset, v)            \
    X(playerCtrl_secondEggColliderRadius, f)            \
    X(playerCtrl_collectorColliderOffset, v)            \
    X(playerCtrl_collectorColliderRadius, f)

VORNAK_TUNING_VALUE_ASSET(VornakPlayerConfigObject, gm, VORNAK_PLAYER_CONFIG_OBJECT_VALUES)

#define VORNAK_PROJECTILES_CONFIG_VALUES(X)                 \
    X(spitProjectile_speed, f)                              \
    X(spitProjectile_puddleTime, f)                         \
    X(spitProjectile_puddleEffectTime, f)                   \
    X(spitProjectile_acidDamageSelfPercentage, d)           \
    X(spitProjectile_acidDamageVictimPercentage, d)         \
    X(spitProjectile_acidMaxDamageVictimPercentage, d)      \
    X(spitProjectile_acidDamageStartInterval, f)            \
    X(spitProjectile_acidDamageInterval, f)                 \
    X(spitProjectile_mainColliderOffset, v)                 \
    X(spitProjectile_mainColliderRadius, f)                 \
    X(footprintProjectile_fireDamageSelfPercentage, d)      \
    X(footprintProjectile_fireDamageVictimPercentage, d)    \
    X(footprintProjectile_fireMaxDamageVictimPercentage, d) \
    X(footprintProjectile_timeToDestroy, f)                 \
    X(footprintProjectile_mainColliderOffset, v)            \
    X(footprintProjectile_mainColliderRadius, f)            \
    X(bombProjectile_speedPercentage, f)                    \
    X(bombProjectile_fallTime, f)                           \
    X(bombProjectile_damageSelfPercentage, d)               \
    X(bombProjectile_damageVictimPercentage, d)             \
    X(bombProjectile_maxDamageVictimPercentage, d)          \
    X(bombProjectile_damageRadius, f)                       \
    X(bombProjectile_mainColliderOffset, v)                 \
    X(bombProjectile_mainColliderRadius, f)

VORNAK_TUNING_VALUE_ASSET(VornakProjectilesConfig, gm, VORNAK_PROJECTILES_CONFIG_VALUES)

#define VORNAK_SERVER_CONFIG_VALUES(X)            \
    X(serverUpdateRateMs, i)                      \
    X(serverUpdateRateS, f)                       \
    X(physicsUpdateRateS, f)                      \
    X(serverMaxDeltaTimeS, f)                     \
    X(serverCounters, b)                          \
    X(serverDiagnostics, b)                       \
    X(interestsUpdateFrameCount, i)               \
    X(interestsMaxPlayers, i)                     \
    X(interestsMaxFixturesPerPlayer, i)           \
    X(maxPeers, i)                                \
    X(peerConnectionCheckMs, i)                   \
    X(peerMaxWaitingTimeMs, i)                    \
    X(peerTimeToDisconnect, i)                    \
    X(operationsChannelID, i)                     \
    X(newStateChannelID, i)                       \
    X(isMobile, b)                                \
    X(nicknameMaxLength, i)                       \
    X(adminIDMaxLength, i)                        \
    X(savedProgressTokenMaxLength, i)             \
    X(nicknameMaxBytes, i)                        \
    X(defaultNickname, s)                         \
    X(baseDirectoryPath, s)                       \
    X(inputDataBufferLimitSize, i)                \
    X(httpsAddress, s)                            \
    X(httpsPort, i)                               \
    X(httpsMaxAuthenticationAttemptsPerMinute, i) \
    X(httpsAdminsFilePath, s)                     \
    X(httpsAdminsFileUpdateInterval, i)           \
    X(persistenceFilePath, s)                     \
    X(generatorsFilePath, s)                      \
    X(worldCollidersBorderSize, f)                \
    X(worldCollidersRestitution, f)               \
    X(physicsWorldGravity, x)                     \
    X(physicsDebug, b)                            \
    X(minInterestArea, v)                         \
    X(maxInterestArea, v)                         \
    X(additionalInterestArea, v)

VORNAK_TUNING_VALUE_ASSET(VornakServerConfig, sv, VORNAK_SERVER_CONFIG_VALUES)

}  // namespace Vornak::Global
