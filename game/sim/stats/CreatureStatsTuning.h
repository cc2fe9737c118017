#pragma once
// The player tuning values a creature's stat table reads, named after the
// tuning asset's getters that supply them (the creature fills it from the
// configuration manager's player asset). The _d values are doubles there
// and stored as floats by the table.

namespace Vornak::Game::SinglePlayer {

struct CreatureStatsTuning {
    float gm_playerCtrl_baseAcceleration_f = 0.0f;
    float gm_playerCtrl_maxSpeed_f = 0.0f;
    float gm_playerCtrl_maxRotationSpeed_f = 0.0f;
    float gm_playerCtrl_minRotationSpeed_f = 0.0f;
    float gm_playerCtrl_fruitMass_f = 0.0f;
    float gm_playerCtrl_maxMass_f = 0.0f;
    float gm_playerCtrl_instantSwallowMinSizeRatio_f = 0.0f;
    float gm_playerCtrl_baseBiteRepulsionBoost_f = 0.0f;
    float gm_playerCtrl_baseBiteSpeedBoost_f = 0.0f;
    double gm_playerCtrl_bittenLimitPercentage_d = 0.0;
    double gm_playerCtrl_eatLimitPercentage_d = 0.0;
    double gm_playerCtrl_eatGetLimitPercentage_d = 0.0;
    double gm_playerCtrl_eatSwallowLimitPercentage_d = 0.0;
    double gm_playerCtrl_biteOffPercentage_d = 0.0;
    double gm_playerCtrl_enemyBiteOffPercentage_d = 0.0;
    float gm_playerCtrl_biteHitRestitution_f = 0.0f;
    float gm_playerCtrl_borderHitRestitution_f = 0.0f;
    float gm_playerCtrl_weakHitRestitution_f = 0.0f;
    float gm_playerCtrl_opacitySmooth_f = 0.0f;
    float gm_playerCtrl_rotationSmooth_f = 0.0f;
};

}  // namespace Vornak::Game::SinglePlayer
