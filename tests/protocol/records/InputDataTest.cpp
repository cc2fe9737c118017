/*
 * Checks how player input is compared with an earlier input and merged into it. Direction has a
 * small tolerance, while radius and buttons count as changed on much smaller or single-bit
 * differences.
 */
#include <gtest/gtest.h>

#include <limits>

#include "protocol/records/InputData.h"

namespace {

using Vornak::Common::Input::InputData;

TEST(InputDataTest, ChangesAreDirectionBeyondTheToleranceRadiusOrButtons) {
    const InputData previous({0.6f, 0.8f}, 4.0f);
    EXPECT_FALSE(InputData({0.6f, 0.8f}, 4.0f).IsChanged(previous));
    // Moved by less than 0.00001: the same direction.
    EXPECT_FALSE(InputData({0.600005f, 0.8f}, 4.0f).IsChanged(previous));
    EXPECT_TRUE(InputData({0.60002f, 0.8f}, 4.0f).IsDirectionChanged(previous));
    // Comparisons with NaN are false, so it can't pass as being within the tolerance and must
    // count as a change.
    EXPECT_TRUE(InputData({std::numeric_limits<float>::quiet_NaN(), 0.8f}, 4.0f).IsDirectionChanged(previous));
    // The difference of about 0.000001 would be ignored in a direction, but not in the radius.
    EXPECT_TRUE(InputData({0.6f, 0.8f}, 4.000001f).IsRadiusChanged(previous));
    InputData pressed({0.6f, 0.8f}, 4.0f);
    pressed.buttons = InputData::buttonMasks[3];
    EXPECT_TRUE(pressed.IsButtonsChanged(previous));
    EXPECT_TRUE(pressed.IsChanged(previous));
}

TEST(InputDataTest, AdjustBaseDataCopiesOnlyWhatChanged) {
    InputData base({1.0f, 0.0f}, 2.0f);
    InputData next({1.000001f, 0.0f}, 3.0f);  // direction within the tolerance
    next.buttons = 0b11;
    next.AdjustBaseData(base);
    // The base keeps exactly 1.0, so later directions are still measured from that value and not
    // from the skipped 1.000001.
    EXPECT_EQ(base.direction.Value().x, 1.0f);
    EXPECT_EQ(base.radius.Value(), 3.0f);
    EXPECT_EQ(base.buttons, 0b11);
    EXPECT_FALSE(next.IsChanged(base));
}

TEST(InputDataTest, SizeAndText) {
    InputData input({0.0f, 1.0f}, 5.0f);
    input.buttons = 0b101;
    EXPECT_EQ(input.GetSizeInBytes(), 4);
    EXPECT_EQ(input.ToString(), "{ direction: (0, 1), radius: 5, buttons: 101 }");
}

}  // namespace
