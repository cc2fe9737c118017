// Positions snapped to the pixel grid, truncated toward zero.

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/frame/engine_helpers/PixelTransform.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Helpers::PixelTransform;

TEST(PixelTransformTest, PositionsAreKeptAsGivenAndTheObjectSnapsTowardZero) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    engine::GameObject& object = engine::GameObject::Create("sprite");
    object.transform().SetPosition({1.2345f, -1.2345f, 3.0f});
    // The position is set before the component is added, so the snap has to start from the
    // transform. -1.2345 is -123.45 steps of 0.01, cut to -123 and shown as -1.23; rounding down
    // would give -1.24.
    PixelTransform& pixel = object.AddComponent<PixelTransform>();  // snaps where it stands
    EXPECT_FLOAT_EQ(object.transform().position().x, 1.23f);
    EXPECT_FLOAT_EQ(object.transform().position().y, -1.23f);

    struct Case {
        engine::Vector3 set;
        float pixel;
        engine::Vector3 shown;
    };
    // The rows share one object, so its z stays at the 3 it was first given. In the last row 7.9
    // is 15.8 steps of 0.5, cut to 15, which gives 7.5.
    const Case cases[] = {
        {{1.2345f, -1.2345f, 9.0f}, 0.01f, {1.23f, -1.23f, 3.0f}},  // z is only stored
        {{-0.004f, 0.009f, 0.0f}, 0.01f, {0.0f, 0.0f, 3.0f}},
        {{7.9f, -7.9f, 0.0f}, 0.5f, {7.5f, -7.5f, 3.0f}},
    };
    for (const Case& c : cases) {
        // The step size goes in first, because the snap happens within the SetPosition call.
        pixel.pixelToUnits = c.pixel;
        pixel.SetPosition(c.set);
        EXPECT_EQ(pixel.position(), c.set);
        const engine::Vector3 shown = object.transform().position();
        EXPECT_FLOAT_EQ(shown.x, c.shown.x);
        EXPECT_FLOAT_EQ(shown.y, c.shown.y);
        EXPECT_FLOAT_EQ(shown.z, c.shown.z);
    }
}

}  // namespace
