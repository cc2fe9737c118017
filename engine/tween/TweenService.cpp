/*
 * Keeps a shared list of running tweens, moves them forward at each step, and builds ready-made
 * tweens for common component values. A factory makes a ValueTween, gives it a target when it
 * works on a component, and passes it through Started into the list. From then on Step advances it
 * by the frame time until it completes, is killed or loses its target. KillTweensOf just marks
 * tweens as ended; the sweep at the end of Step takes them out. The factories reach the service
 * through the current engine, so there must be one when they are called.
 */
#include "engine/tween/TweenService.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void TweenService::Add(std::shared_ptr<Tween> tween) { running_.push_back(std::move(tween)); }

void TweenService::Step() {
    if (running_.empty()) return;
    // Tweens made while stepping (in a completion callback) start next step.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Held by value: a callback run from Goto may add tweens and reallocate the list, which
        // would leave a reference into it dangling.
        const std::shared_ptr<Tween> tween = running_[i];
        if (tween->nested() || !tween->IsActive()) continue;
        const float delta = tween->IsUnscaled() ? clock_.unscaledDeltaTime() : clock_.deltaTime();
        // Goto takes an absolute position that includes the delay, so the frame time is added to
        // the old one: 0.2 elapsed and a delta of 0.05 give Goto(0.25).
        tween->Goto(tween->Elapsed() + delta);
        // Tested after the move, so a target destroyed by this tween's own setter ends it in the
        // same step.
        if (tween->IsActive() && tween->TargetLost()) tween->Kill();
    }
    // Nested tweens leave the list too, as they are not stepped from here.
    std::erase_if(running_, [](const std::shared_ptr<Tween>& tween) { return tween->nested() || !tween->IsActive(); });
}

int TweenService::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    // Walks a copy, because ending a tween with `complete` can run a callback that adds to the
    // list. Tweens that have already ended are skipped and not counted.
    for (const std::shared_ptr<Tween>& tween : std::vector(running_)) {
        if (!tween->IsActive() || tween->target().identity() != &target) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

void TweenService::KillAll() {
    for (const std::shared_ptr<Tween>& tween : std::vector(running_)) tween->Kill();
    running_.clear();
}

namespace {

TweenService& Service() { return Engine::Current().tweens(); }

// Hands back the same object the list holds, so settings the caller chains onto it still take
// effect before the first step.
template <class T>
std::shared_ptr<ValueTween<T>> Started(std::shared_ptr<ValueTween<T>> tween) {
    Service().Add(tween);
    return tween;
}

// A tween of one value of a component, through its getter and setter, that
// ends with the component's object.
template <class C, class T, class Get, class Set>
std::shared_ptr<ValueTween<T>> OnComponent(C& component, T endValue, float duration, Get get, Set set) {
    // The lambdas outlive this call, so they hold a Ref and test it each time: once it is empty,
    // the getter gives a default T and the setter does nothing.
    const Ref<C> held = Ref<C>::Of(component.gameObject(), &component);
    auto tween = std::make_shared<ValueTween<T>>([held, get] { return held ? get(*held.get()) : T(); },
                                                 [held, set](T value) {
                                                     if (held) set(*held.get(), value);
                                                 },
                                                 endValue, duration);
    // The target is the game object, not the component, so that is what Tweens::Kill has to be
    // given to find this tween.
    tween->SetTarget(Ref<const Object>(&component.gameObject()));
    return Started(std::move(tween));
}

// Wraps member functions for the overload above. C and T are deduced from several arguments that
// must agree: both functions have to be declared in C itself, not in a base, and the getter must
// return exactly the T that the setter takes.
template <class C, class T>
std::shared_ptr<ValueTween<T>> OnComponent(C& component, T endValue, float duration, T (C::*get)() const,
                                           void (C::*set)(T)) {
    return OnComponent(
        component, endValue, duration, [get](const C& c) { return (c.*get)(); },
        [set](C& c, T value) { (c.*set)(value); });
}

}  // namespace

// Has no target until the caller sets one; before that, Tweens::Kill can't find it and whatever
// the two functions capture must outlive it.
std::shared_ptr<ValueTween<float>> Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                                              float endValue, float duration) {
    return Started(std::make_shared<ValueTween<float>>(std::move(getter), std::move(setter), endValue, duration));
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    // Added directly, since Started accepts nothing but a ValueTween.
    Service().Add(sequence);
    return sequence;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::DOMove(Transform& transform, Vector3 endValue, float duration) {
    return OnComponent(transform, endValue, duration, &Transform::position, &Transform::SetPosition);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::DOLocalMove(Transform& transform, Vector3 endValue, float duration) {
    return OnComponent(transform, endValue, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::DOScale(Transform& transform, Vector3 endValue, float duration) {
    return OnComponent(transform, endValue, duration, &Transform::localScale, &Transform::SetLocalScale);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::DOScale(Transform& transform, float endValue, float duration) {
    return DOScale(transform, Vector3(endValue, endValue, endValue), duration);
}

std::shared_ptr<ValueTween<Color>> Tweens::DOColor(SpriteRenderer& renderer, Color endValue, float duration) {
    return OnComponent(renderer, endValue, duration, &SpriteRenderer::color, &SpriteRenderer::SetColor);
}

std::shared_ptr<ValueTween<Color>> Tweens::DOColor(TextMesh& text, Color endValue, float duration) {
    return OnComponent(text, endValue, duration, &TextMesh::color, &TextMesh::SetColor);
}

std::shared_ptr<ValueTween<Color>> Tweens::DOColor(Graphic& graphic, Color endValue, float duration) {
    return OnComponent(graphic, endValue, duration, &Graphic::color, &Graphic::SetColor);
}

std::shared_ptr<ValueTween<float>> Tweens::DOFade(SpriteRenderer& renderer, float endAlpha, float duration) {
    return OnComponent(
        renderer, endAlpha, duration, [](const SpriteRenderer& r) { return r.color().a; },
        [](SpriteRenderer& r, float alpha) {
            // Reads the colour afresh at each step and replaces just the alpha, so red, green and
            // blue changed meanwhile by other code are kept.
            Color color = r.color();
            color.a = alpha;
            r.SetColor(color);
        });
}

std::shared_ptr<ValueTween<float>> Tweens::DOFade(Graphic& graphic, float endAlpha, float duration) {
    return OnComponent(graphic, endAlpha, duration, &Graphic::alpha, &Graphic::SetAlpha);
}

std::shared_ptr<ValueTween<float>> Tweens::DOFade(CanvasGroup& group, float endAlpha, float duration) {
    // SetAlpha clamps to 0..1, so an easing that overshoots is cut off: from 0 to 1, an eased 1.1
    // still sets 1.
    return OnComponent(group, endAlpha, duration, &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
}

int Tweens::Kill(const Object& target, bool complete) { return Service().KillTweensOf(target, complete); }

}  // namespace engine
