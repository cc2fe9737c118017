#pragma once
// Steps frames of a headless engine while other threads work in real time.
//
// StepUntil is for parts that run in real time (the mixer on SDL's dummy
// driver): frames move the engine's clock as usual, real time passes in
// between, until `done` or `seconds` are over.
//
// StepWithClockHeldUntil is for parts that wait on another thread or
// process (a loopback server, a socket): its frames take no time on the
// engine's clock, so the engine's time moves only where the test moves it
// and what the frames see does not depend on how fast the machine runs.
// Its real-time limit only stops a hang (HangLimit.h).

#include "tests/support/HangLimit.h"
#include "tests/support/HeadlessEngine.h"

#include <SDL.h>

#include <chrono>
#include <functional>
#include <thread>

namespace engine::testing {

inline bool StepUntil(HeadlessEngine& engine, const std::function<bool()>& done, float seconds = 3.0f) {
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000.0f);
    while (SDL_GetTicks64() < until) {
        engine.Step();
        if (done()) return true;
        SDL_Delay(5);
    }
    return done();
}

// Runs at least one frame; true once `done` holds after a frame.
inline bool StepWithClockHeldUntil(HeadlessEngine& engine, const std::function<bool()>& done,
                                   std::chrono::seconds hangLimit = kHangLimit) {
    HeadlessDriver& driver = engine.driver();
    struct Restore {
        HeadlessDriver& driver;
        bool followFixedStep;
        float frameTime;
        ~Restore() {
            driver.SetFrameTime(frameTime);
            driver.SetFollowFixedStep(followFixedStep);
        }
    };
    const bool followFixedStep = driver.followFixedStep();
    driver.SetFollowFixedStep(false);
    const Restore restore{driver, followFixedStep, driver.frameTime()};
    driver.SetFrameTime(0.0f);
    const auto until = std::chrono::steady_clock::now() + hangLimit;
    do {
        engine.Step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

}  // namespace engine::testing
