#pragma once

#include <cstdint>

namespace engine {

// Single: every loaded scene is unloaded first (kept objects stay).
enum class LoadSceneMode : std::int32_t { Single = 0, Additive = 1 };

// What an unload frees beside the scene's objects.
enum class UnloadSceneOptions : std::int32_t { None = 0, UnloadAllEmbeddedSceneObjects = 1 };

}  // namespace engine
