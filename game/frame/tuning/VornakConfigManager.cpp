/*
 * Connects the static facade to the one registered component. The start-up routine registers the
 * component before parsing, and each facade getter looks it up anew on every call, so no asset
 * pointer is cached here. Without a component a getter returns null, whereas a missing JSON-backed
 * asset makes the routine throw.
 */
#include "game/frame/tuning/VornakConfigManager.h"

#include "base/Exceptions.h"
#include "engine/routine/Waits.h"
#include "game/frame/global/RegisteredManager.h"

namespace Vornak::Global {
namespace {

VornakConfigManagerComponent* Manager() { return RegisteredManager<VornakConfigManagerComponent>::Get(); }

template <class T>
T& Required(const engine::Ref<T>& asset) {
    // Throwing here ends Initialize at the first missing asset, so the ones after it stay
    // unparsed.
    if (!asset) throw base::NullReferenceException();
    return *asset;
}

}  // namespace

engine::Routine VornakConfigManagerComponent::Initialize() {
    // Comes first so that the facade already reaches this component while the JSON assets are
    // parsed.
    VornakConfigManager::SetManager(this);
    Required(_abilitiesJsonConfig).InitializeJsonData();
    Required(_commonJsonConfig).InitializeJsonData();
    Required(_dataJsonConfig).InitializeJsonData();
    co_await engine::NextFrame{};
}

#define VORNAK_CONFIG_MANAGER_GETTER(Type, Facade, Component)       \
    Type* VornakConfigManager::Facade() {                           \
        VornakConfigManagerComponent* manager = Manager();          \
        return manager != nullptr ? manager->Component() : nullptr; \
    }
// Facade and component names can differ: GeneratorConfig() reads GeneratorsConfig(), and
// BotConfig() reads BotControllerConfig(). The server asset has no facade getter.
VORNAK_CONFIG_MANAGER_GETTER(VornakGeneratorsConfig, GeneratorConfig, GeneratorsConfig)
VORNAK_CONFIG_MANAGER_GETTER(VornakProjectilesConfig, ProjectilesConfig, ProjectilesConfig)
VORNAK_CONFIG_MANAGER_GETTER(VornakGameStatusConfig, GameStatusConfig, GameStatusConfig)
VORNAK_CONFIG_MANAGER_GETTER(VornakMapObjectControllersConfig, MapObjectsConfig, MapObjectControllersConfig)
VORNAK_CONFIG_MANAGER_GETTER(VornakBotControllerConfig, BotConfig, BotControllerConfig)
VORNAK_CONFIG_MANAGER_GETTER(VornakPlayerConfigObject, PlayerConfig, PlayerConfig)
VORNAK_CONFIG_MANAGER_GETTER(VornakAbilitiesJSONConfig, AbilitiesJSONConfig, AbilitiesJsonConfig)
VORNAK_CONFIG_MANAGER_GETTER(VornakCommonJSONConfig, CommonJSONConfig, CommonJsonConfig)
VORNAK_CONFIG_MANAGER_GETTER(VornakDataJSONConfig, DataJSONConfig, DataJsonConfig)
#undef VORNAK_CONFIG_MANAGER_GETTER

void VornakConfigManager::SetManager(VornakConfigManagerComponent* manager) {
    RegisteredManager<VornakConfigManagerComponent>::Set(manager);
}

}  // namespace Vornak::Global
