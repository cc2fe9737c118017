#pragma once
// The engine's animation service: the registry graphs are bound against, and
// the animators that play, updated in the frame's Animator slot (after
// Update and the routines) with the frame's scaled time, in the order they
// were enabled. Made with the engine; released after the scenes.

#include "base/Event.h"
#include "engine/animation/AnimationRegistry.h"

#include <vector>

namespace engine {

class Animator;
class ClockService;
class FrameLoop;
class LogService;

class AnimatorSystem {
public:
    AnimatorSystem(ClockService& clock, FrameLoop& loop);
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    AnimationRegistry& registry() { return registry_; }
    // Where behaviours, events and animators that throw are logged.
    LogService& log() const;
    const AnimationRegistry& registry() const { return registry_; }

    // Updates every playing animator by `deltaTime` seconds.
    void UpdateAll(float deltaTime);

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    // Also clears it from the lists of the updates running now.
    void Forget(Animator& animator);

    // The animators one UpdateAll walks: those playing when it began.
    struct Pass {
        std::vector<Animator*>& animators;
        Pass* outer;
    };

    ClockService& clock_;
    FrameLoop& loop_;
    AnimationRegistry registry_;
    std::vector<Animator*> playing_;
    // The outermost pass's list, kept between frames so that a frame does not allocate.
    std::vector<Animator*> passList_;
    Pass* pass_ = nullptr;
    base::EventToken slotToken_;
};

}  // namespace engine
