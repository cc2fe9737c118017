#pragma once
// A minimal tween: a scene component that moves a progress value from 0 to
// 1 over a set time and reports the end through OnOver with its identifier.
// States: over (at first, after Stop and after reaching the end), playing,
// paused. Main thread only, but for OnOver's subscriptions, which any thread
// may change.

#include "engine/log/LockedEvent.h"
#include "engine/object/Component.h"

#include <string>

namespace DravEngine::Tweeners {

class BaseTween : public engine::Component {
public:
    // The tween's identifier.
    using OnOverEventHandler = engine::LockedEvent<int>;
    OnOverEventHandler OnOver;

    // A label; nothing reads it.
    std::string tweenName = "New Tweener";

    void BindID(int id) { _id = id; }
    // The duration of one run in seconds; 0 or less gives 1.
    void SetTime(float time) { _time = time > 0.0f ? time : 1.0f; }

    bool IsPlaying() const { return _isPlaying; }
    bool IsPaused() const { return _isPaused; }
    bool IsOver() const { return _isOver; }

    virtual float GetNormalT() const = 0;
    virtual void Play() = 0;
    virtual void PlayFrom(float normalizedTime) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;

protected:
    BaseTween() = default;

    // Raises OnOver(id) when anybody listens.
    void SendOverMessage() const { OnOver.Invoke(_id); }

    bool _isPlaying = false;
    bool _isPaused = false;
    bool _isOver = true;
    int _id = 0;
    float _t = 0.0f;
    float _time = 1.0f;
};

}  // namespace DravEngine::Tweeners
