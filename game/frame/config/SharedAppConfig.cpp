#include "game/frame/config/SharedAppConfig.h"

#include "engine/application/LoadTimeHooks.h"
#include "engine/resources/ResourceStore.h"
#include "engine/runtime/Engine.h"
#include "framework/config/LocalConfig.h"

namespace Vornak::Config {

bool SharedAppConfig::TryGetLocalConfig(engine::Ref<SharedAppConfig>& config) {
    config = Quellix::LocalConfig::GetAppConfig<SharedAppConfig>();
    return static_cast<bool>(config);
}

void SharedAppConfig::Register(engine::DataAssetTypes& types) { types.Register<SharedAppConfig>(TypeName); }

void SharedAppConfig::RegisterLoadHooks(engine::LoadTimeHooks& hooks) {
    hooks.Add(engine::RuntimeInitializeLoadType::SubsystemRegistration, "SharedAppConfig.Register",
              [] { Register(engine::Engine::Current().resources().types()); });
}

}  // namespace Vornak::Config
