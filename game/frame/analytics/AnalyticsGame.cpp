/*
 * Keeps the current game mode in a per-engine record, made as Unset on first use. The setter
 * overwrites it, and readers such as the "game_mode" attribute see the new value at once.
 */
#include "game/frame/analytics/AnalyticsGame.h"

#include <memory>

#include "game/frame/global/EngineScoped.h"

namespace Vornak {
namespace {

struct GameFigures {
    GameMode currentGameMode = GameMode::Unset;
};

GameFigures& Figures() {
    return Global::EngineScoped<GameFigures>::GetOrMake(
        [] { return std::make_unique<GameFigures>(); });
}

}  // namespace

GameMode AnalyticsGame::CurrentGameMode() { return Figures().currentGameMode; }

void AnalyticsGame::SetGameMode(GameMode gameMode) { Figures().currentGameMode = gameMode; }

}  // namespace Vornak
