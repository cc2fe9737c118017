#pragma once
// Constants shared by the engine layer of the game (their values are scene
// and animation data).

#include "game/frame/events/ChannelRecords.h"

#include <cstdint>

namespace DravEngine::Config {

class EngineConfig {
public:
    using GUIState = Vornak::Nested::EngineConfig::GUIState;
    enum class CursorIDs : std::int32_t { defaultCursor = -1, aimCursor = 2 };
};

}  // namespace DravEngine::Config
