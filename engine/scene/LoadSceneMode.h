#pragma once

#include <cstdint>

namespace engine {

// Single: every loaded scene is unloaded first (kept objects stay).
enum class LoadSceneMode : std::int32_t { Single = 0, Additive = 1 };

}  // namespace engine
