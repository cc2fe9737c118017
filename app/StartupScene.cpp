/*
 * Registers the start-up scene under its name with an empty builder.
 */
#include "app/StartupScene.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"

namespace vornak::app {

void RegisterScenes(engine::Engine& engine) { engine.scenes().Register(kStartupSceneName, {}); }

}  // namespace vornak::app
