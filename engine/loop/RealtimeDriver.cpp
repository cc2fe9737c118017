/*
 * Drives the engine one pass at a time: window events become quit, focus and pause calls, then a
 * frame runs when its turn has come. Events are applied first, so a quit or a pause reported in a
 * pass stops that pass from running a frame. The pacing rests on the start time of the previous
 * frame, which leaving a pause resets. Run repeats the pass and counts only those that ran a
 * frame.
 */
#include "engine/loop/RealtimeDriver.h"

#include "engine/application/ApplicationState.h"
#include "engine/loop/WindowPump.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"

namespace engine {

RealtimeDriver::RealtimeDriver(Engine& engine, WindowPump& pump) : engine_(engine), pump_(pump) {}

bool RealtimeDriver::Ended() const { return engine_.application().quitRequested() || engine_.shutDown(); }

std::int64_t RealtimeDriver::FrameBudget() const {
    const int target = engine_.application().targetFrameRate();
    // A target of 0 or below takes the default rate, which also keeps the division from meeting a
    // zero.
    return ClockService::kStopwatchFrequency / (target > 0 ? target : kDefaultFrameRate);
}

void RealtimeDriver::Apply(const WindowEvents& events) {
    if (events.quitRequested) engine_.application().RequestQuit(0);
    if (events.inBackground) inBackground_ = *events.inBackground;
    if (events.focused && *events.focused != focused_) {
        // Set before UpdatePause, which reads it to decide whether the application pauses.
        focused_ = *events.focused;
        if (!focused_) engine_.NotifyFocus(false);
        UpdatePause();
        if (focused_) engine_.NotifyFocus(true);
        return;
    }
    // Done even without an event, since runInBackground may have changed since the last pass.
    UpdatePause();
}

void RealtimeDriver::UpdatePause() {
    const bool pause = inBackground_ || (!focused_ && !engine_.application().runInBackground());
    if (pause == engine_.application().isPaused()) return;
    engine_.NotifyPause(pause);
    // The first frame after a pause does not count the paused time.
    if (!pause) lastFrameStart_ = -1;
}

bool RealtimeDriver::Tick() {
    Apply(pump_.Pump());
    if (Ended()) return false;
    if (engine_.application().isPaused()) {
        pump_.Wait(kPausedWait);
        return false;
    }
    ClockSource& clock = engine_.clock().source();
    const std::int64_t budget = FrameBudget();
    std::int64_t now = clock.MonotonicNanoseconds();
    if (lastFrameStart_ >= 0 && now - lastFrameStart_ < budget) {
        pump_.Wait(std::chrono::nanoseconds(budget - (now - lastFrameStart_)));
        // Read again because the wait may overrun; the frame is given the time that really passed.
        now = clock.MonotonicNanoseconds();
    }
    // With no previous frame to measure from, at the start or after a pause, the frame counts as
    // exactly one budget.
    const std::int64_t elapsed = lastFrameStart_ >= 0 ? now - lastFrameStart_ : budget;
    lastFrameStart_ = now;
    engine_.RunFrame(static_cast<float>(static_cast<double>(elapsed) / ClockService::kStopwatchFrequency));
    return true;
}

std::int64_t RealtimeDriver::Run(std::int64_t maxFrames) {
    std::int64_t run = 0;
    while ((maxFrames < 0 || run < maxFrames) && !Ended()) {
        if (Tick()) ++run;
    }
    return run;
}

}  // namespace engine
