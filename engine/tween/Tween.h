#pragma once
// A tween: over `duration` seconds (after an optional delay) it drives a
// value from where it stood when the tween began to an end value, along an
// easing curve or a keyframe curve. The tween service steps every running
// tween once a frame in the Animator slot (after Update and the routines,
// before LateUpdate) with the scaled frame time, or the unscaled one when
// asked. A tween with a target dies, without completing, once the target is
// destroyed; `Kill` ends it at once. Settings are made right after
// creation, before the first step.
//
//   Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.3f)
//       .SetEase(Ease::OutBounce).SetTarget(this).OnComplete([] { ... });

#include <functional>
#include <memory>
#include <optional>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;

class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // Evaluated over progress 0..1 stretched to the curve's last key time.
    Tween& SetEase(AnimationCurve curve);
    Tween& SetDelay(float seconds);
    Tween& SetTarget(Ref<const Object> target);
    Tween& SetUpdate(bool unscaledTime);
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween; with `complete` it first jumps to its end (and completes).
    void Kill(bool complete = false);

    bool IsActive() const { return !killed_ && !completed_; }
    bool IsComplete() const { return completed_; }
    bool IsUnscaled() const { return unscaled_; }
    float Duration() const { return duration_; }
    // Delay and duration.
    float TotalDuration() const { return delay_ + duration_; }
    float Elapsed() const { return position_; }
    const Ref<const Object>& target() const { return target_; }

    // Moves to `position` seconds (from the start of the delay); begins,
    // applies and completes on the way. Used by the service and sequences.
    void Goto(float position);
    // Whether the target (if any) is gone.
    bool TargetLost() const { return target_.isSet() && !target_; }
    bool nested() const { return nested_; }
    void SetNested() { nested_ = true; }

protected:
    explicit Tween(float duration);
    void SetDuration(float seconds);
    // Reads the start value; called once, when the delay is over.
    virtual void Begin() {}
    // Drives the value to eased progress `eased` (0 start, 1 end).
    virtual void Apply(float eased) = 0;
    // Progress through the curve at normalised time `t`.
    float Eased(float t) const;

private:
    float duration_;
    float delay_ = 0.0f;
    Ease ease_ = Ease::OutQuad;
    std::optional<AnimationCurve> curve_;
    Ref<const Object> target_;
    std::function<void()> onComplete_;
    float position_ = 0.0f;
    bool begun_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool unscaled_ = false;
    bool nested_ = false;
};

// A tween of a value read and written through a getter and a setter; T
// needs `T + (T - T) * float`.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

private:
    void Begin() override { start_ = getter_(); }
    void Apply(float eased) override { setter_(start_ + (end_ - start_) * eased); }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T end_;
    T start_{};
};

}  // namespace engine
