/*
 * Makes the framework's data asset types known to a resource store under their names.
 * RegisterLoadHooks puts that registration into the subsystem registration stage of loading.
 */
#include "framework/app/FrameworkAssets.h"

#include "engine/application/LoadTimeHooks.h"
#include "engine/resources/ResourceStore.h"
#include "engine/runtime/Engine.h"
#include "framework/app/FeatureList.h"
#include "framework/config/AppConfig.h"
#include "framework/config/LocalConfigFeature.h"

namespace Quellix {

void FrameworkAssets::Register(engine::ResourceStore& store) {
    engine::DataAssetTypes& types = store.types();
    types.Register<FeatureList>("FeatureList");
    types.Register<AppConfig>("AppConfig");
    types.Register<LocalConfigFeature>("LocalConfigFeature");
}

void FrameworkAssets::RegisterLoadHooks(engine::LoadTimeHooks& hooks) {
    // The engine's store is looked up when the hook runs, not when it is added.
    hooks.Add(engine::RuntimeInitializeLoadType::SubsystemRegistration, "FrameworkAssets.Register",
              [] { Register(engine::Engine::Current().resources()); });
}

}  // namespace Quellix
