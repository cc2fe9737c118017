// The frame-rate meter's readings from frames of given lengths: the text in
// both modes, the colour at and below the threshold, the failed count, and
// frames without time.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/engine_helpers/FPSMeter.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Helpers::FPSMeter;

class FPSMeterTest : public ::testing::Test {
protected:
    FPSMeterTest() { h_.Launch(); }

    // A meter reading every four frames of about 1/52 s.
    FPSMeter& Meter(bool optimizeAllocations, bool withText = true) {
        engine::GameObject& object = engine::GameObject::Create<engine::RectTransform>("fps");
        object.SetActive(false);
        text_ = &object.AddComponent<engine::Text>();
        FPSMeter& meter = object.AddComponent<FPSMeter>();
        if (withText) meter.fpsText = text_;
        meter.updateInterval = 0.07f;
        meter.optimizeAllocations = optimizeAllocations;
        object.SetActive(true);
        return meter;
    }
    // Frames of these lengths in seconds.
    void Frames(const std::vector<float>& times) {
        for (const float time : times) {
            h_.driver().SetFrameTime(time);
            h_.Step();
        }
    }

    engine::testing::HeadlessEngine h_;
    engine::Text* text_ = nullptr;
};

TEST_F(FPSMeterTest, ReadingsShowTheMeanRateAndCountTheIntervalsBelowTheThreshold) {
    // No frame time has a rate of exactly 52: the float nearest 1/52 has
    // 52 less one step, the next one down 52 and one step. Together they
    // make a mean of exactly 52.
    const float at52Low = 1.0f / 52.0f;
    const float at52High = std::nextafter(at52Low, 0.0f);
    const float at53 = 1.0f / 53.0f;
    const float at54 = 1.0f / 54.0f;
    const float at51_9 = 1.0f / 51.9f;
    const float at40 = 1.0f / 40.0f;
    const float at128 = 1.0f / 128.0f;
    struct Reading {
        std::vector<float> times;
        const char* formatted;  // the failed count is that before the reading
        const char* prebuilt;
        bool failed;
    };
    const Reading readings[] = {
        {{at51_9, at51_9, at51_9, at51_9}, "51.90 FPS [0]", "52 FPS", true},
        {{at52Low, at52High, at52Low, at52High}, "52.00 FPS [1]", "52 FPS", false},  // the threshold is no failure
        {{at52Low, at52High, at53, at53}, "52.50 FPS [1]", "52 FPS", false},         // halves round to even
        {{at53, at54, at53, at54}, "53.50 FPS [1]", "54 FPS", false},
        {{at40, 0.0f, at40, at40}, "40.00 FPS [1]", "40 FPS", true},  // a frame without time is left out
        {std::vector<float>(9, at128), "128.00 FPS [2]", "120 FPS", false},
    };
    for (const bool optimized : {false, true}) {
        SCOPED_TRACE(optimized ? "prebuilt texts" : "formatted");
        FPSMeter& meter = Meter(optimized);
        EXPECT_EQ(text_->text(), "0.00 FPS [0]");
        int fails = 0;
        for (const Reading& r : readings) {
            SCOPED_TRACE(r.formatted);
            Frames(r.times);
            EXPECT_EQ(text_->text(), optimized ? r.prebuilt : r.formatted);
            EXPECT_EQ(text_->color(), r.failed ? meter.failColor : meter.idleColor);
            fails += r.failed ? 1 : 0;
            EXPECT_EQ(meter.fails(), fails);
        }
        engine::Object::Destroy(&meter.gameObject());
    }
}

TEST_F(FPSMeterTest, WithoutATextItWarnsAndSwitchesItselfOff) {
    FPSMeter& meter = Meter(false, false);
    EXPECT_FALSE(meter.enabled());
    EXPECT_EQ(h_.LoggedMessages(engine::LogType::Warning), std::vector<std::string>{"FPSMeter needs Text component!"});
    Frames({0.1f, 0.1f});
    EXPECT_EQ(text_->text(), "");
}

TEST_F(FPSMeterTest, PrebuiltTextsAllocateNothingFrameByFrame) {
    // What the engine's own frames allocate without the meter (nothing natively; the page's frame allocates).
    h_.driver().SetFrameTime(1.0f / 64.0f);
    h_.Step(5);
    engine::testing::AllocationCounter idle;
    h_.Step(100);
    const auto engineOwn = idle.allocations();
    Meter(true);
    h_.Step(5);
    ASSERT_EQ(text_->text(), "64 FPS");
    engine::testing::AllocationCounter count;
    h_.Step(100);
    EXPECT_EQ(count.allocations(), engineOwn);
    EXPECT_EQ(text_->text(), "64 FPS");
}

}  // namespace
