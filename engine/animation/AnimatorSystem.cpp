/*
 * Updates the registered animators whenever the frame loop runs its Animator slot. A pass walks a
 * copy of the registered list, so hooks may add or remove animators meanwhile. Running passes are
 * chained through pass_, which lets a dying animator be cleared from all their copies.
 */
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
    // Animators enabled or disabled by a behaviour take effect in the next frame's list. One destroyed
    // meanwhile is cleared from the list by its destructor (Forget), so the list holds plain pointers.
    std::vector<Animator*> nested;
    // The outermost pass reuses passList_ and its capacity. A pass started from within a hook
    // needs its own list, or it would overwrite the one being walked.
    std::vector<Animator*>& animators = pass_ == nullptr ? passList_ : nested;
    animators.assign(playing_.begin(), playing_.end());
    Pass pass{animators, pass_};
    pass_ = &pass;
    for (std::size_t i = 0; i < animators.size(); ++i) {
        Animator* const animator = animators[i];
        // Tested at its turn, since an earlier hook may have disabled or destroyed it.
        if (animator != nullptr && animator->alive() && animator->isActiveAndEnabled())
            CallHook(log(), *animator, [&] { animator->Update(deltaTime); });
    }
    pass_ = pass.outer;
}

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(playing_.begin(), playing_.end(), &animator) == playing_.end()) playing_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) { std::erase(playing_, &animator); }

void AnimatorSystem::Forget(Animator& animator) {
    Remove(animator);
    // Entries become null instead of being erased, so the indices of running loops still fit.
    for (Pass* pass = pass_; pass != nullptr; pass = pass->outer)
        std::replace(pass->animators.begin(), pass->animators.end(), &animator, static_cast<Animator*>(nullptr));
}

}  // namespace engine
