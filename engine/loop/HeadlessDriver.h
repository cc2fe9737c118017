#pragma once
// Steps the frames of an engine without a window: each frame gets the same
// frame time. With a ManualClockSource the driver also moves that clock by
// the frame time before each frame, so real-time waits advance with the
// frames; with the system clock, real time is whatever passes.

#include <cstdint>

namespace engine {

class Engine;
class ManualClockSource;

class HeadlessDriver {
public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

    explicit HeadlessDriver(Engine& engine, float frameTime = kDefaultFrameTime,
                            ManualClockSource* clock = nullptr);

    float frameTime() const { return frameTime_; }
    void SetFrameTime(float seconds) { frameTime_ = seconds; }

    // Runs `frames` frames, or fewer when the application asks to quit.
    // Answers the frames run.
    std::int64_t Step(std::int64_t frames = 1);
    // Until the application quits; -1 frames: no limit.
    std::int64_t Run(std::int64_t maxFrames = -1);

private:
    Engine& engine_;
    float frameTime_;
    ManualClockSource* clock_;
};

}  // namespace engine
