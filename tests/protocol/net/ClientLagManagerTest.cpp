/*
 * Checks how ClientLagManager stores a lag and works it off over time. SetAccumulatedLag puts a
 * clamped value in, and each ProcessLag call lowers it by a step that depends on the elapsed
 * milliseconds.
 */
#include <gtest/gtest.h>

#include "protocol/net/ClientLagManager.h"

namespace {

using Vornak::Common::ClientLagManager;

TEST(ClientLagManagerTest, SettingTheLagClampsItToZeroUpToTheMaximum) {
    ClientLagManager lag(2500, 3.0f, 250.0f);
    for (const auto& [value, stored] : {std::pair{-5, 0}, {0, 0}, {1, 1}, {2500, 2500}, {3000, 2500}}) {
        lag.SetAccumulatedLag(value);
        EXPECT_EQ(lag.AccumulatedLag(), stored) << value;
    }
}

TEST(ClientLagManagerTest, NoLagStaysNoLag) {
    ClientLagManager lag(2500, 3.0f, 250.0f);
    for (const int dt : {16, 0, 1000}) {
        lag.ProcessLag(dt);
        EXPECT_EQ(lag.AccumulatedLag(), 0);
    }
}

TEST(ClientLagManagerTest, LagEasesDownToZeroNoFasterThanTheMaximumSpeed) {
    ClientLagManager lag(2500, 3.0f, 250.0f);
    lag.SetAccumulatedLag(2500);
    int elapsed = 0;
    int previous = lag.AccumulatedLag();
    // The cap on elapsed time ends the loop if the lag never arrives, so the test fails below
    // instead of hanging.
    while (lag.AccumulatedLag() > 0 && elapsed < 10000) {
        lag.ProcessLag(16);
        elapsed += 16;
        EXPECT_LE(lag.AccumulatedLag(), previous);
        EXPECT_GE(lag.AccumulatedLag(), 0);
        // Speed 3: at most 3 ms of lag per ms, and a little for the step's rounding down.
        EXPECT_LE(previous - lag.AccumulatedLag(), 3 * 16 + 1);
        previous = lag.AccumulatedLag();
    }
    EXPECT_EQ(lag.AccumulatedLag(), 0);
    // With at most 49 ms removed per 16 ms step, 2500 needs 52 steps or 832 ms, so 830 is a lower
    // bound that allows for rounding.
    EXPECT_GE(elapsed, 830);
    EXPECT_LT(elapsed, 2500) << "it arrives in about the smoothing time once within reach";

    // Lag added later eases again from the kept velocity (0 once arrived).
    lag.SetAccumulatedLag(100);
    lag.ProcessLag(16);
    EXPECT_LT(lag.AccumulatedLag(), 100);
    EXPECT_GT(lag.AccumulatedLag(), 0);
}

}  // namespace
