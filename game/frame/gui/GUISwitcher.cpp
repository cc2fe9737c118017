/*
 * Turns GUI state changes published on the event bus into animations and reports their end back to
 * the bus. Awake subscribes two handlers: one announces the initial state once the scenes are
 * loaded, the other picks a row of the switch table and plays its animation. The pair of previous
 * and current state carries each change over to the clip's end event, which publishes it and
 * starts a coroutine that disables the animator. Every new animation first cancels that coroutine.
 */
#include "game/frame/gui/GUISwitcher.h"

#include "base/Format.h"
#include "engine/animation/AnimationRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/application/LoadTimeHooks.h"
#include "engine/log/Debug.h"
#include "engine/runtime/Engine.h"
#include "game/frame/events/EventAggregator.h"

namespace DravEngine::GUI {

using Vornak::Events::Aggregators::EventAggregator;
using Vornak::Events::EventArgs::GUIStateEventArgs;

void GUISwitcher::RegisterAnimationEvents(engine::AnimationRegistry& registry) {
    registry.RegisterOperation<GUISwitcher>(
        "GUISwitcher", "OnGUITransitionOver",
        [](GUISwitcher& s, const engine::AnimationEvent&) { s.OnGUITransitionOver(); });
}

// The engine is looked up inside the lambda, when the hook runs, so adding the hook does not
// itself need a running engine.
void GUISwitcher::RegisterLoadHooks(engine::LoadTimeHooks& hooks) {
    hooks.Add(engine::RuntimeInitializeLoadType::SubsystemRegistration, "GUISwitcher.RegisterAnimationEvents",
              [] { RegisterAnimationEvents(engine::Engine::Current().animation().registry()); });
}

void GUISwitcher::Awake() {
    _currGUIState = GUIState::none;
    _prevGUIState = GUIState::none;
    _animator = GetComponent<engine::Animator>();
    EventAggregator::OnPostScenesLoaded.Subscribe(this, &GUISwitcher::OnPostScenesLoaded);
    EventAggregator::OnGUIStateChanged.Subscribe(this, &GUISwitcher::OnGUIStateChanged);
}

void GUISwitcher::OnDestroy() {
    EventAggregator::OnPostScenesLoaded.Unsubscribe(this, &GUISwitcher::OnPostScenesLoaded);
    EventAggregator::OnGUIStateChanged.Unsubscribe(this, &GUISwitcher::OnGUIStateChanged);
}

void GUISwitcher::OnPostScenesLoaded(engine::Component*, const DravEngine::Events::BaseEventArgs*) {
    // With `initialState` left at none, OnGUIStateChanged drops this event as long as the current
    // state is still none.
    EventAggregator::OnGUIStateChanged.Force(this, GUIStateEventArgs(GUIState::none, initialState));
}

void GUISwitcher::OnGUIStateChanged(engine::Component*, const GUIStateEventArgs* e) {
    // A repeated announcement of the current state is dropped, so it does not restart the
    // animation.
    if (e == nullptr || e->toState == _currGUIState) return;
    bool matched = false;
    // No early exit: each match replaces the previous cross-fade, so the last row decides.
    for (const GUISwitchData& row : switchData) {
        // Row order matters: for a change from none to X, a row none to X followed by a `fromAny`
        // row to X plays both in turn and the second one stands. General rows therefore belong
        // before the specific ones.
        if ((row.fromState == _currGUIState || row.fromAny) && (row.toState == e->toState || row.toAny)) {
            Play(row.animationName);
            matched = true;
        }
    }
    if (!matched) {
        engine::Debug::LogWarning(
            base::Format("GUISwitcher: no switch animation from {0} to {1}", _currGUIState, e->toState), this);
    }
    // The states move on even when no row matched, and only after the loop and the warning, which
    // both still need the old current state.
    _prevGUIState = _currGUIState;
    _currGUIState = e->toState;
}

void GUISwitcher::Play(const std::string& animationName) {
    // Stops a SwitchOffAnimator still waiting from an earlier switch; it would otherwise disable
    // the animator in the middle of the new animation.
    StopAllCoroutines();
    engine::Animator& animator = *_animator;
    // SwitchOffAnimator leaves the animator disabled between switches, so it is enabled before
    // each one.
    animator.SetEnabled(true);
    animator.Update(0.0f);
    animator.CrossFade(animationName, 0.0f, -1, 0.0f);
}

void GUISwitcher::OnGUITransitionOver() {
    EventAggregator::OnGUITransitionOver.AddToQueue(this, GUIStateEventArgs(_prevGUIState, _currGUIState));
    StartCoroutine(SwitchOffAnimator());
}

engine::Routine GUISwitcher::SwitchOffAnimator() {
    co_yield nullptr;
    co_yield nullptr;
    // The animator is fetched after the waits, and tested, because it may be gone by then.
    if (engine::Animator* animator = _animator.get()) animator->SetEnabled(false);
}

}  // namespace DravEngine::GUI
