#pragma once
// The figures of the current game (round) and the run's game counters that
// the analytics events report. The level controllers, the main menu and the
// skin shop feed them; the attribute builders read them. Values live for
// the engine's run (a fresh engine starts anew); the stored game count is
// the preference store's.

#include <cstdint>

#include "base/FieldTable.h"
#include "framework/ambit/ObjectDescription.h"
#include "protocol/config/SkinID.h"

namespace Vornak {

enum class GameMode : std::int32_t { Unset = 0, Unranked = 1, Ranked = 2 };
VORNAK_ENUM_NAMES(GameMode, Unset, Unranked, Ranked)
VORNAK_ENUM_DESCRIPTIONS(GameMode, {GameMode::Unset, "unset"}, {GameMode::Unranked, "unranked"},
                         {GameMode::Ranked, "ranked"})

class AnalyticsGame {
public:
    using SkinID = Common::Config::SkinID;

    // The main menu's Play: the moment it was pressed (Unix seconds of the local clock).
    static void DidClickPlayButton();
    // The player's creature was created (always without a revive so far).
    static void GameDidStart(bool isRevive);
    // The creature was destroyed, or the menu failed to reach a game server.
    static void GameDidEnd();

    static GameMode CurrentGameMode();
    // By the single-player level controller (Unranked), the main menu's Play and its ranked toggle.
    static void SetGameMode(GameMode gameMode);
    // Ranked is the multiplayer mode.
    static bool IsMultiplayer() { return CurrentGameMode() == GameMode::Ranked; }

    static std::int32_t GameCountToday();
    static std::int32_t CurrentUserLevel();
    static void SetCurrentUserLevel(std::int32_t level);
    static void IncrementCurrentUserLevel();
    // Nothing advances it.
    static std::int32_t CuurentSoftCurrencyPurchase();
    // Seconds from Play to the start of the game; kept when a game starts without Play.
    static double GameLoadingTime();
    static bool DidReviveInCurrentGame();
    static SkinID CurrentSkinID();
    static void SetCurrentSkinID(SkinID skinID);
    static std::int32_t CurrentFudsEarned();
    static void SetCurrentFoodEarned(std::int32_t fudEarned);

    // Whole seconds of the current (or last) game, fractions cut off.
    static std::int32_t CurrentGameDuration();
    // The live performance tracker's averages; 0 without one.
    static float InGameAverageFPS();
    static float InGameAverageRAM();
    static float InGameAveragePing();
};

}  // namespace Vornak
