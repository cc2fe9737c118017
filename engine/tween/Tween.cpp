/*
 * Moves a tween along its timeline: the delay passes, then eased progress is applied until the
 * end. Goto does all of this, calling Begin once just before the first Apply and the completion
 * callback after the last.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

Tween::Tween(float duration) : duration_(std::max(duration, 0.0f)) {}

void Tween::SetDuration(float seconds) { duration_ = std::max(seconds, 0.0f); }

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    // Eased prefers a curve when there is one, so it must go for the named ease to count.
    curve_.reset();
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    curve_ = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetTarget(Ref<const Object> target) {
    target_ = std::move(target);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

float Tween::Eased(float t) const {
    if (!curve_) return Evaluate(ease_, t);
    // Progress is stretched over the curve's keys: with the last key at 2, t = 0.5 reads the curve
    // at 1.
    const float length = curve_->length() > 0 ? curve_->keys().back().time : 1.0f;
    return curve_->Evaluate(t * length);
}

void Tween::Goto(float position) {
    if (!IsActive()) return;
    // A lost target ends the tween without applying a value or running the completion callback.
    if (TargetLost()) {
        killed_ = true;
        return;
    }
    // The position never moves back: after 0.6, Goto(0.4) stays at 0.6.
    position_ = std::min(std::max(position, position_), TotalDuration());
    if (position_ < delay_ && position_ < TotalDuration()) return;
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    // With a delay of 1 and a duration of 2, position 2 gives 0.5. A zero duration goes straight
    // to the end instead of dividing by 0.
    const float t = duration_ > 0.0f ? (position_ - delay_) / duration_ : 1.0f;
    // The end value is exact at the end, whatever the curve gives there.
    Apply(t >= 1.0f && !curve_ ? 1.0f : Eased(t));
    if (position_ >= TotalDuration()) {
        completed_ = true;
        if (onComplete_) onComplete_();
    }
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        // Completing goes through Goto, so the end value is applied and the callback runs; a plain
        // kill leaves the value where it is.
        Goto(TotalDuration());
        return;
    }
    killed_ = true;
}

}  // namespace engine
