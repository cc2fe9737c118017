#pragma once
// The scenes of the build, registered in build order, and the "GameConfig"
// template. The first scene holds the game's application root with its
// start-up steps; every later scene is reached through "Loader".

namespace engine {
class Engine;
}

namespace vornak::app {

class SdkStandIns;

inline constexpr const char* kStartupSceneName = "Startup";

// With the SDK stand-ins (which must outlive the engine) the first scene
// wires them; without them the framework runs on its logging stand-ins.
void RegisterScenes(engine::Engine& engine, SdkStandIns* sdks = nullptr);

}  // namespace vornak::app
