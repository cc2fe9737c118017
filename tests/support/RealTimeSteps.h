#pragma once
// For tests of parts that run in real time (the mixer on SDL's dummy
// driver): steps frames of a headless engine, letting real time pass, until
// `done` or `seconds` are over.

#include "tests/support/HeadlessEngine.h"

#include <SDL.h>

#include <functional>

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

}  // namespace engine::testing
