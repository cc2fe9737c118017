#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"
#include "engine/loop/FrameLoop.h"
#include "engine/object/HookCall.h"
#include "engine/time/ClockService.h"

#include <algorithm>

namespace engine {

AnimatorSystem::AnimatorSystem(ClockService& clock, FrameLoop& loop) : clock_(clock), loop_(loop) {
    slotToken_ = loop_.slot(FrameSlot::Animator).Add([this] { UpdateAll(clock_.deltaTime()); });
}

AnimatorSystem::~AnimatorSystem() { loop_.slot(FrameSlot::Animator).Remove(slotToken_); }

LogService& AnimatorSystem::log() const { return loop_.log(); }

void AnimatorSystem::UpdateAll(float deltaTime) {
    if (playing_.empty()) return;
    // Animators enabled or disabled by a behaviour take effect in the next frame's list.
    const std::vector<Ref<Animator>> animators(playing_.begin(), playing_.end());
    for (const Ref<Animator>& animator : animators) {
        if (animator && animator->isActiveAndEnabled())
            CallHook(log(), *animator, [&] { animator->Update(deltaTime); });
    }
}

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(playing_.begin(), playing_.end(), &animator) == playing_.end()) playing_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) { std::erase(playing_, &animator); }

}  // namespace engine
