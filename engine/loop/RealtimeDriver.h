#pragma once
// Runs an engine's frames in real time, with a window (or none) behind a
// WindowPump:
//  - pacing: a frame at most every 1/targetFrameRate seconds (kDefaultFrameRate
//    when the target is -1 or 0); the frame time is the real time since the
//    previous frame began, as the engine's clock source reads it;
//  - focus: a change reported by the pump reaches the components and
//    `focusChanged` (Engine::NotifyFocus);
//  - pause: the application pauses when the pump reports the background, or
//    when it loses focus while runInBackground is off; while paused no frame
//    runs. Going away: focus lost, then paused; coming back: resumed, then
//    focus gained;
//  - quitting: a quit reported by the pump is Application::Quit; the loop
//    ends after the frame in which a quit was asked.

#include <chrono>
#include <cstdint>

namespace engine {

class Engine;
class WindowPump;
struct WindowEvents;

class RealtimeDriver {
public:
    static constexpr int kDefaultFrameRate = 60;
    // How long a paused pass waits for the window before asking again.
    static constexpr std::chrono::milliseconds kPausedWait{100};

    RealtimeDriver(Engine& engine, WindowPump& pump);

    // One pass: the pump's events, then (unless paused or quitting) a wait
    // for the frame's turn and the frame. Answers whether a frame ran.
    bool Tick();
    // Passes until the application quits or `maxFrames` frames ran (-1: no
    // limit). Answers the frames run.
    std::int64_t Run(std::int64_t maxFrames = -1);

private:
    void Apply(const WindowEvents& events);
    void UpdatePause();
    bool Ended() const;
    std::int64_t FrameBudget() const;

    Engine& engine_;
    WindowPump& pump_;
    bool focused_ = true;
    bool inBackground_ = false;
    // Monotonic time the previous frame began; -1 before the first.
    std::int64_t lastFrameStart_ = -1;
};

}  // namespace engine
