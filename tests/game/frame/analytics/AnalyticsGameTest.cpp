// The figures of the current round, kept for the engine's run: the mode,
// the counters a game start resets or keeps, the loading time from Play,
// and the game's length in whole seconds.

#include <gtest/gtest.h>

#include "game/frame/analytics/AnalyticsGame.h"
#include "game/frame/global/SavesController.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Vornak::AnalyticsGame;
using Vornak::GameMode;
using Vornak::Global::SavesController;

TEST(AnalyticsGameTest, EachEngineStartsUnset) {
    for (int run = 0; run < 2; ++run) {
        engine::testing::HeadlessEngine h;
        h.Launch();
        EXPECT_EQ(AnalyticsGame::CurrentGameMode(), GameMode::Unset);
        EXPECT_EQ(AnalyticsGame::CurrentUserLevel(), 1);
        EXPECT_EQ(AnalyticsGame::CurrentSkinID(), AnalyticsGame::SkinID::doggy);
        AnalyticsGame::SetGameMode(GameMode::Ranked);
        EXPECT_TRUE(AnalyticsGame::IsMultiplayer());
        AnalyticsGame::SetCurrentUserLevel(4);
    }
}

TEST(AnalyticsGameTest, AGameStartCountsAndResetsTheRoundUnlessItIsARevive) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    AnalyticsGame::SetCurrentUserLevel(3);
    AnalyticsGame::IncrementCurrentUserLevel();
    AnalyticsGame::SetCurrentFoodEarned(40);
    AnalyticsGame::GameDidStart(true);
    EXPECT_EQ(AnalyticsGame::CurrentUserLevel(), 4);
    EXPECT_EQ(AnalyticsGame::CurrentFudsEarned(), 40);
    EXPECT_TRUE(AnalyticsGame::DidReviveInCurrentGame());

    AnalyticsGame::GameDidStart(false);
    EXPECT_EQ(AnalyticsGame::CurrentUserLevel(), 1);
    EXPECT_EQ(AnalyticsGame::CurrentFudsEarned(), 0);
    EXPECT_FALSE(AnalyticsGame::DidReviveInCurrentGame());
    EXPECT_EQ(AnalyticsGame::GameCountToday(), 2);
    EXPECT_EQ(SavesController::GameCount(), 2);
}

TEST(AnalyticsGameTest, LoadingTimeRunsFromPlayAndIsKeptForARoundStartedWithoutIt) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    AnalyticsGame::DidClickPlayButton();
    h.clock().AdvanceSeconds(2.5);
    AnalyticsGame::GameDidStart(false);
    EXPECT_NEAR(AnalyticsGame::GameLoadingTime(), 2.5, 1e-6);

    // Game over, then a second round from the game-over screen: no Play.
    AnalyticsGame::GameDidEnd();
    h.clock().AdvanceSeconds(7);
    AnalyticsGame::GameDidStart(false);
    EXPECT_NEAR(AnalyticsGame::GameLoadingTime(), 2.5, 1e-6);

    // A press forgotten at game end (the menu found no server) is not counted either.
    AnalyticsGame::DidClickPlayButton();
    AnalyticsGame::GameDidEnd();
    h.clock().AdvanceSeconds(4);
    AnalyticsGame::GameDidStart(false);
    EXPECT_NEAR(AnalyticsGame::GameLoadingTime(), 2.5, 1e-6);
}

TEST(AnalyticsGameTest, TheGameLengthIsInWholeSecondsCutOff) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    AnalyticsGame::GameDidStart(false);
    h.clock().AdvanceSeconds(59.9);
    AnalyticsGame::GameDidEnd();
    h.clock().AdvanceSeconds(30);  // stopped: time after the end does not count
    EXPECT_EQ(AnalyticsGame::CurrentGameDuration(), 59);
    AnalyticsGame::GameDidStart(false);
    h.clock().AdvanceSeconds(1);
    EXPECT_EQ(AnalyticsGame::CurrentGameDuration(), 1);
}

}  // namespace
