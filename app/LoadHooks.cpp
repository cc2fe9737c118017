#include "app/LoadHooks.h"

#include "core/json/JsonPackageAuthority.h"
#include "core/scene/ActiveScene.h"
#include "engine/application/LoadTimeHooks.h"
#include "engine/runtime/Engine.h"
#include "framework/registry/FrameworkAssets.h"
#include "framework/ztr/ZelkorCloud.h"
#include "game/frame/config/SharedAppConfig.h"
#include "game/frame/gui/GUISwitcher.h"
#include "game/sim/SimulationRecords.h"

namespace vornak::app {

void RegisterLoadHooks(engine::Engine& engine) {
    // Earliest stage: every configuration text read later relies on these defaults.
    Quellix::Ostrel::JsonPackageAuthority::RegisterLoadHooks(engine.loadTimeHooks());
    // Before any framework asset (the feature list) is read.
    Quellix::FrameworkAssets::RegisterLoadHooks(engine.loadTimeHooks());
    // The type the authored application configuration names.
    Vornak::Config::SharedAppConfig::RegisterLoadHooks(engine.loadTimeHooks());
    // Before the tuning's JSON assets are parsed: the simulation's records they hold.
    Vornak::Game::Config::SimulationRecords::RegisterLoadHooks(engine.loadTimeHooks());
    // The screen-switch animations' end event.
    DravEngine::GUI::GUISwitcher::RegisterLoadHooks(engine.loadTimeHooks());
    // Once the code is loaded: the scene hub follows the scenes from the first one on.
    engine.loadTimeHooks().Add(engine::RuntimeInitializeLoadType::AfterAssembliesLoaded,
                               "ActiveScene.RegisterActiveSceneListener",
                               &Quellix::Ostrel::ActiveScene::RegisterActiveSceneListener);
    // The analytics client's settings on the preload list, and its hook (after the hub's: it starts routines).
    Quellix::ZTR::ZelkorCloud::RegisterLoadHooks(engine);
}

}  // namespace vornak::app
