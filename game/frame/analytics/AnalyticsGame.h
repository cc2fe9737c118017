#pragma once
// The figures of the current game (round) that the analytics events report.
// Only the game mode is here yet: the input reads whether the round is
// multiplayer; the other trackers complete this class. Values live for the
// engine's run (a fresh engine starts Unset).

#include <cstdint>

#include "base/FieldTable.h"

namespace Vornak {

enum class GameMode : std::int32_t { Unset = 0, Unranked = 1, Ranked = 2 };
VORNAK_ENUM_NAMES(GameMode, Unset, Unranked, Ranked)

class AnalyticsGame {
public:
    static GameMode CurrentGameMode();
    // By the single-player level controller (Unranked), the main menu's Play and its ranked toggle.
    static void SetGameMode(GameMode gameMode);
    // Ranked is the multiplayer mode.
    static bool IsMultiplayer() { return CurrentGameMode() == GameMode::Ranked; }
};

}  // namespace Vornak
