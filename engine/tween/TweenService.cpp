#include "engine/tween/TweenService.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"

namespace engine {

void TweenService::Add(std::shared_ptr<Tween> tween) { running_.push_back(std::move(tween)); }

void TweenService::Step() {
    // Tweens made while stepping (in a completion callback) start next step.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<Tween> tween = running_[i];
        if (tween->nested() || !tween->IsActive()) continue;
        const float delta = tween->IsUnscaled() ? clock_.unscaledDeltaTime() : clock_.deltaTime();
        tween->Goto(tween->Elapsed() + delta);
        if (tween->IsActive() && tween->TargetLost()) tween->Kill();
    }
    std::erase_if(running_, [](const std::shared_ptr<Tween>& tween) { return tween->nested() || !tween->IsActive(); });
}

int TweenService::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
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

template <class T>
std::shared_ptr<ValueTween<T>> Started(std::shared_ptr<ValueTween<T>> tween) {
    Service().Add(tween);
    return tween;
}

std::shared_ptr<ValueTween<Vector3>> OnTransform(Transform& transform, Vector3 endValue, float duration,
                                                 Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3)) {
    const Ref<Transform> held = Ref<Transform>::Of(transform.gameObject(), &transform);
    auto tween = std::make_shared<ValueTween<Vector3>>(
        [held, get] { return held ? (held.get()->*get)() : Vector3(); },
        [held, set](Vector3 value) {
            if (held) (held.get()->*set)(value);
        },
        endValue, duration);
    tween->SetTarget(Ref<const Object>(&transform.gameObject()));
    return Started(std::move(tween));
}

}  // namespace

std::shared_ptr<ValueTween<float>> Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                                              float endValue, float duration) {
    return Started(std::make_shared<ValueTween<float>>(std::move(getter), std::move(setter), endValue, duration));
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    Service().Add(sequence);
    return sequence;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::DOMove(Transform& transform, Vector3 endValue, float duration) {
    return OnTransform(transform, endValue, duration, &Transform::position, &Transform::SetPosition);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::DOLocalMove(Transform& transform, Vector3 endValue, float duration) {
    return OnTransform(transform, endValue, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::DOScale(Transform& transform, Vector3 endValue, float duration) {
    return OnTransform(transform, endValue, duration, &Transform::localScale, &Transform::SetLocalScale);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::DOScale(Transform& transform, float endValue, float duration) {
    return DOScale(transform, Vector3(endValue, endValue, endValue), duration);
}

int Tweens::Kill(const Object& target, bool complete) { return Service().KillTweensOf(target, complete); }

}  // namespace engine
