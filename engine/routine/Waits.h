#pragma once
// The wait instructions a routine step can ask for (see WaitInstruction).

#include <functional>

namespace engine {

// Go on at the next frame (also what a step that asks for nothing gets).
struct NextFrame {};
// Go on once this many seconds of scaled game time have passed, at the
// earliest in the next frame.
struct WaitForSeconds {
    float seconds = 0.0f;
};
// The same in real time (unaffected by the time scale and by pauses of the game clock).
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
// Go on at the end of the frame, after rendering.
struct WaitForEndOfFrame {};
// Go on after the next fixed step (its FixedUpdate calls and the physics step).
struct WaitForFixedUpdate {};
// Go on as soon as the predicate holds: asked at once, then once a frame.
struct WaitUntil {
    std::function<bool()> predicate;
};
// Go on as soon as the predicate no longer holds: asked at once, then once a frame.
struct WaitWhile {
    std::function<bool()> predicate;
};

}  // namespace engine
