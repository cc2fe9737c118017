// The game mode of the current round, kept for the engine's run.

#include <gtest/gtest.h>

#include "game/frame/analytics/AnalyticsGame.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Vornak::AnalyticsGame;
using Vornak::GameMode;

TEST(AnalyticsGameTest, EachEngineStartsUnset) {
    for (int run = 0; run < 2; ++run) {
        engine::testing::HeadlessEngine h;
        h.Launch();
        EXPECT_EQ(AnalyticsGame::CurrentGameMode(), GameMode::Unset);
        AnalyticsGame::SetGameMode(GameMode::Ranked);
        EXPECT_TRUE(AnalyticsGame::IsMultiplayer());
    }
}

}  // namespace
