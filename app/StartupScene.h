#pragma once
// The scenes of the build, registered in build order. For now only the
// start-up scene, still empty; the game's scene builders join here.

namespace engine {
class Engine;
}

namespace vornak::app {

inline constexpr const char* kStartupSceneName = "Startup";

void RegisterScenes(engine::Engine& engine);

}  // namespace vornak::app
