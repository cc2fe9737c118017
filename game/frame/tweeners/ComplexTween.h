#pragma once
// A tween eased by a keyframe curve: each frame while playing, progress
// grows by the frame time (unscaled by default, so the game's time scale
// does not slow it) over the duration; on reaching 1 it raises OnOver and
// stops (progress back to 0). Its per-frame step is on only while it plays.
// The curve is not evaluated at the end: listeners set their final value.

#include "engine/math/AnimationCurve.h"
#include "game/frame/tweeners/BaseTween.h"

namespace DravEngine::Tweeners {

class ComplexTween : public BaseTween {
public:
    bool isUnscaled = true;
    engine::AnimationCurve curve;

    // The curve at the current progress.
    float GetNormalT() const override { return curve.Evaluate(_t); }
    // From 0.
    void Play() override;
    // From `normalizedTime` clamped to 0..1.
    void PlayFrom(float normalizedTime) override;
    // Only while playing.
    void Pause() override;
    // Only while paused.
    void Resume() override;
    // To over, progress 0; raises nothing.
    void Stop() override;
    // Raises OnOver, then stops.
    void TweeningEnd();

protected:
    void Awake() override { Stop(); }
    void Update() override;
};

}  // namespace DravEngine::Tweeners
