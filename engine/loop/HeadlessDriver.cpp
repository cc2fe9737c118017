/*
 * Runs engine frames in a plain loop with a chosen frame time. Run repeats single Steps and stops
 * when one reports no frame run, so the quit and shutdown checks live in Step alone.
 */
#include "engine/loop/HeadlessDriver.h"

#include "engine/application/ApplicationState.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"
#include "engine/time/ManualClockSource.h"

namespace engine {

HeadlessDriver::HeadlessDriver(Engine& engine, float frameTime, ManualClockSource* clock)
    : engine_(engine), frameTime_(frameTime), clock_(clock) {}

float HeadlessDriver::frameTime() const { return followFixedStep_ ? engine_.clock().fixedDeltaTime() : frameTime_; }

std::int64_t HeadlessDriver::Step(std::int64_t frames) {
    std::int64_t run = 0;
    while (run < frames && !engine_.application().quitRequested() && !engine_.shutDown()) {
        // Asked for anew each frame, because the fixed step may change between frames.
        const float frame = frameTime();
        if (clock_ != nullptr) clock_->AdvanceSeconds(frame);
        engine_.RunFrame(frame);
        // A frame that requests the quit still counts: Step(10) with a quit during the third frame
        // returns 3.
        ++run;
    }
    return run;
}

std::int64_t HeadlessDriver::Run(std::int64_t maxFrames) {
    std::int64_t run = 0;
    while ((maxFrames < 0 || run < maxFrames) && Step(1) == 1) ++run;
    return run;
}

}  // namespace engine
