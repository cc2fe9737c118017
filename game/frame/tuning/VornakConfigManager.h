#pragma once
// The tuning's configuration manager: a start-up step holding the ten tuning
// assets. Its step registers it with the static facade VornakConfigManager,
// through which the simulation reads every value, then parses the three
// JSON-backed assets (abilities, common, data) and waits one frame.
// The facade serves none before registration and once the component is gone.

#include "engine/object/Ref.h"
#include "game/frame/startup/GameInitialization.h"
#include "game/frame/tuning/TuningJsonAssets.h"
#include "game/frame/tuning/TuningValueAssets.h"

namespace Vornak::Global {

class VornakConfigManagerComponent : public GameInitialization {
public:
    VornakServerConfig* ServerConfig() const { return _serverConfig.get(); }
    VornakGeneratorsConfig* GeneratorsConfig() const { return _generatorsConfig.get(); }
    VornakProjectilesConfig* ProjectilesConfig() const { return _projectilesConfig.get(); }
    VornakGameStatusConfig* GameStatusConfig() const { return _gameStatusConfig.get(); }
    VornakMapObjectControllersConfig* MapObjectControllersConfig() const { return _mapObjectControllersConfig.get(); }
    VornakBotControllerConfig* BotControllerConfig() const { return _botControllerConfig.get(); }
    VornakPlayerConfigObject* PlayerConfig() const { return _playerConfig.get(); }
    VornakAbilitiesJSONConfig* AbilitiesJsonConfig() const { return _abilitiesJsonConfig.get(); }
    VornakCommonJSONConfig* CommonJsonConfig() const { return _commonJsonConfig.get(); }
    VornakDataJSONConfig* DataJsonConfig() const { return _dataJsonConfig.get(); }

    engine::Routine Initialize() override;

    // The assets, as the scene gives them.
    engine::Ref<VornakServerConfig> _serverConfig;
    engine::Ref<VornakGeneratorsConfig> _generatorsConfig;
    engine::Ref<VornakProjectilesConfig> _projectilesConfig;
    engine::Ref<VornakGameStatusConfig> _gameStatusConfig;
    engine::Ref<VornakMapObjectControllersConfig> _mapObjectControllersConfig;
    engine::Ref<VornakBotControllerConfig> _botControllerConfig;
    engine::Ref<VornakPlayerConfigObject> _playerConfig;
    engine::Ref<VornakAbilitiesJSONConfig> _abilitiesJsonConfig;
    engine::Ref<VornakCommonJSONConfig> _commonJsonConfig;
    engine::Ref<VornakDataJSONConfig> _dataJsonConfig;
};

class VornakConfigManager {
public:
    VornakConfigManager() = delete;

    static VornakGeneratorsConfig* GeneratorConfig();
    static VornakProjectilesConfig* ProjectilesConfig();
    static VornakGameStatusConfig* GameStatusConfig();
    static VornakMapObjectControllersConfig* MapObjectsConfig();
    static VornakBotControllerConfig* BotConfig();
    static VornakPlayerConfigObject* PlayerConfig();
    static VornakAbilitiesJSONConfig* AbilitiesJSONConfig();
    static VornakCommonJSONConfig* CommonJSONConfig();
    static VornakDataJSONConfig* DataJSONConfig();

    static void SetManager(VornakConfigManagerComponent* manager);
};

}  // namespace Vornak::Global
