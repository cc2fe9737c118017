#pragma once
// Steps the frames of an engine without a window: each frame gets the same
// frame time, or (followFixedStep) the fixed step of the moment. With a
// ManualClockSource the driver also moves that clock by the frame time
// before each frame, so that real time (real-time waits, the tick count, the
// stopwatch, the date) is simulated time; with the system clock, real time
// is whatever passes.

#include <cstdint>

namespace engine {

class Engine;
class ManualClockSource;

class HeadlessDriver {
public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

    explicit HeadlessDriver(Engine& engine, float frameTime = kDefaultFrameTime, ManualClockSource* clock = nullptr);

    // The time the next frame gets.
    float frameTime() const;
    void SetFrameTime(float seconds) { frameTime_ = seconds; }
    bool followFixedStep() const { return followFixedStep_; }
    void SetFollowFixedStep(bool follow) { followFixedStep_ = follow; }

    // Runs `frames` frames, or fewer when the application asks to quit.
    // Answers the frames run.
    std::int64_t Step(std::int64_t frames = 1);
    // Until the application quits; -1 frames: no limit.
    std::int64_t Run(std::int64_t maxFrames = -1);

private:
    Engine& engine_;
    float frameTime_;
    ManualClockSource* clock_;
    bool followFixedStep_ = false;
};

}  // namespace engine
