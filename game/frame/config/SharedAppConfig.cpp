/*
 * Picks the game's own configuration type out of the framework's general one and reads the daily
 * login time from it, giving an empty optional when the type does not match.
 */
#include "game/frame/config/SharedAppConfig.h"

#include "engine/application/LoadTimeHooks.h"
#include "engine/resources/ResourceStore.h"
#include "engine/runtime/Engine.h"
#include "framework/config/LocalConfig.h"

namespace Vornak::Config {

bool SharedAppConfig::TryGetLocalConfig(engine::Ref<SharedAppConfig>& config) {
    // Assigned in both cases, so on false the caller's earlier reference is gone and config is
    // empty.
    config = Quellix::LocalConfig::GetAppConfig<SharedAppConfig>();
    return static_cast<bool>(config);
}

std::optional<std::string> SharedAppConfig::LocalDailyLoginTime() {
    engine::Ref<SharedAppConfig> config;
    if (!TryGetLocalConfig(config)) return std::nullopt;
    return config->GameplayConfig.DailyLoginTime;
}

std::optional<std::string> SharedAppConfig::DailyLoginTimeOf(const Quellix::AppConfig& config) {
    // The pointer form of the cast yields null for another configuration type instead of throwing.
    const auto* shared = dynamic_cast<const SharedAppConfig*>(&config);
    if (shared == nullptr) return std::nullopt;
    return shared->GameplayConfig.DailyLoginTime;
}

void SharedAppConfig::Register(engine::DataAssetTypes& types) { types.Register<SharedAppConfig>(TypeName); }

void SharedAppConfig::RegisterLoadHooks(engine::LoadTimeHooks& hooks) {
    // Only queues the registration; the current engine is looked up when the hook runs.
    hooks.Add(engine::RuntimeInitializeLoadType::SubsystemRegistration, "SharedAppConfig.Register",
              [] { Register(engine::Engine::Current().resources().types()); });
}

}  // namespace Vornak::Config
