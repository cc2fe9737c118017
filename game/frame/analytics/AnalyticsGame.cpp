#include "game/frame/analytics/AnalyticsGame.h"

#include "base/DateTime.h"
#include "core/time/DateTimes.h"
#include "engine/time/Stopwatch.h"
#include "framework/telemon/PerformanceTracker.h"
#include "game/frame/global/EngineScoped.h"
#include "game/frame/global/SavesController.h"

#include <memory>

namespace Vornak {
namespace {

using Quellix::Telemon::PerformanceTracker;

struct GameFigures {
    engine::Stopwatch gameDurationTracker;
    double clickStartTime = 0;
    bool didClickPlayButton = false;
    GameMode currentGameMode = GameMode::Unset;
    std::int32_t gameCountToday = 0;
    std::int32_t currentUserLevel = 1;
    std::int32_t currentSoftCurrencyPurchase = 0;
    double gameLoadingTime = 0;
    bool didReviveInCurrentGame = false;
    AnalyticsGame::SkinID currentSkinID = AnalyticsGame::SkinID::doggy;
    std::int32_t currentFudsEarned = 0;
};

GameFigures& Figures() {
    return Global::EngineScoped<GameFigures>::GetOrMake([] { return std::make_unique<GameFigures>(); });
}

double NowUnixSeconds() { return Quellix::Ostrel::DateTimes::ToUnixSeconds(base::DateTime::Now()); }

PerformanceTracker* Tracker() { return PerformanceTracker::Current().get(); }

}  // namespace

void AnalyticsGame::DidClickPlayButton() {
    GameFigures& figures = Figures();
    figures.clickStartTime = NowUnixSeconds();
    figures.didClickPlayButton = true;
}

void AnalyticsGame::GameDidStart(bool isRevive) {
    GameFigures& figures = Figures();
    Global::SavesController::SetGameCount(Global::SavesController::GameCount() + 1);
    ++figures.gameCountToday;
    figures.didReviveInCurrentGame = isRevive;
    if (!isRevive) {
        figures.currentUserLevel = 1;
        figures.currentFudsEarned = 0;
    }
    figures.gameDurationTracker.Restart();
    if (PerformanceTracker* tracker = Tracker()) tracker->StartTracking();
    if (figures.didClickPlayButton) {
        figures.gameLoadingTime = NowUnixSeconds() - figures.clickStartTime;
        figures.clickStartTime = 0;
        figures.didClickPlayButton = false;
    }
}

void AnalyticsGame::GameDidEnd() {
    GameFigures& figures = Figures();
    figures.gameDurationTracker.Stop();
    figures.clickStartTime = 0;
    figures.didClickPlayButton = false;
    if (PerformanceTracker* tracker = Tracker()) tracker->StopTracking();
}

GameMode AnalyticsGame::CurrentGameMode() { return Figures().currentGameMode; }
void AnalyticsGame::SetGameMode(GameMode gameMode) { Figures().currentGameMode = gameMode; }
std::int32_t AnalyticsGame::GameCountToday() { return Figures().gameCountToday; }
std::int32_t AnalyticsGame::CurrentUserLevel() { return Figures().currentUserLevel; }
void AnalyticsGame::SetCurrentUserLevel(std::int32_t level) { Figures().currentUserLevel = level; }
void AnalyticsGame::IncrementCurrentUserLevel() { ++Figures().currentUserLevel; }
std::int32_t AnalyticsGame::CuurentSoftCurrencyPurchase() { return Figures().currentSoftCurrencyPurchase; }
double AnalyticsGame::GameLoadingTime() { return Figures().gameLoadingTime; }
bool AnalyticsGame::DidReviveInCurrentGame() { return Figures().didReviveInCurrentGame; }
AnalyticsGame::SkinID AnalyticsGame::CurrentSkinID() { return Figures().currentSkinID; }
void AnalyticsGame::SetCurrentSkinID(SkinID skinID) { Figures().currentSkinID = skinID; }
std::int32_t AnalyticsGame::CurrentFudsEarned() { return Figures().currentFudsEarned; }
void AnalyticsGame::SetCurrentFoodEarned(std::int32_t fudEarned) { Figures().currentFudsEarned = fudEarned; }

std::int32_t AnalyticsGame::CurrentGameDuration() {
    return static_cast<std::int32_t>(Figures().gameDurationTracker.Elapsed().TotalSeconds());
}

float AnalyticsGame::InGameAverageFPS() {
    const PerformanceTracker* tracker = Tracker();
    return tracker != nullptr ? tracker->GetAverageFPS() : 0.0f;
}

float AnalyticsGame::InGameAverageRAM() {
    const PerformanceTracker* tracker = Tracker();
    return tracker != nullptr ? tracker->GetAverageSystemUsedRam() : 0.0f;
}

float AnalyticsGame::InGameAveragePing() {
    const PerformanceTracker* tracker = Tracker();
    return tracker != nullptr ? tracker->GetAveragePing() : 0.0f;
}

}  // namespace Vornak
