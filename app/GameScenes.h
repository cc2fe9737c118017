#pragma once
// The scenes of the build, registered in build order, and the "GameConfig"
// template. The first scene holds the game's application root with its
// start-up steps; every later scene is reached through "Loader".

namespace engine {
class Engine;
}

namespace vornak::app {

inline constexpr const char* kStartupSceneName = "Startup";

void RegisterScenes(engine::Engine& engine);

}  // namespace vornak::app
