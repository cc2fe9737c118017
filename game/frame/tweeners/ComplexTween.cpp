/*
 * Runs the tween: Play or PlayFrom starts it, Update adds each frame's share of the duration, and
 * reaching 1 raises the event and then stops it.
 */
#include "game/frame/tweeners/ComplexTween.h"

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace DravEngine::Tweeners {

void ComplexTween::Play() {
    _isOver = false;
    _isPlaying = true;
    _isPaused = false;
    _t = 0.0f;
    SetEnabled(true);
}

void ComplexTween::PlayFrom(float normalizedTime) {
    _isPlaying = true;
    _isPaused = false;
    _isOver = false;
    _t = engine::Mathf::Clamp01(normalizedTime);
    // As Play and Resume do: marked playing, it must also advance.
    SetEnabled(true);
}

void ComplexTween::Pause() {
    if (!_isPlaying) return;
    _isPlaying = false;
    _isPaused = true;
    _isOver = false;
    SetEnabled(false);
}

void ComplexTween::Resume() {
    // Only a paused tween resumes; _t is left alone, so the run continues from where it was.
    if (!_isPaused) return;
    _isPlaying = true;
    _isPaused = false;
    _isOver = false;
    SetEnabled(true);
}

void ComplexTween::Stop() {
    _isPlaying = false;
    _isPaused = false;
    _isOver = true;
    _t = 0.0f;
    SetEnabled(false);
}

void ComplexTween::TweeningEnd() {
    // Raised before Stop, while IsPlaying() is still true and _t is not yet reset.
    SendOverMessage();
    Stop();
}

void ComplexTween::Update() {
    if (!_isPlaying) return;
    // With _time at 2, a frame of 0.5 s adds 0.25; SetTime keeps the divisor above 0.
    _t += (isUnscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime()) / _time;
    if (_t >= 1.0f) TweeningEnd();
}

}  // namespace DravEngine::Tweeners
