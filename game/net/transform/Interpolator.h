#pragma once
// Plays a networked object's server states back behind the estimated server
// clock. The replica inserts each state with its server stamp and calls Step
// once a frame; the variant names the render time (GetInterpolationTime) and
// blends the pair around it (InternalStep).
//
// It also keeps the peer's accumulated lag, one value per connection shared
// by every interpolator that accumulates it: after the first pair, a frame
// that finds no state adds its time to the lag, which holds the render clock
// still; a frame that finds one lets the peer ease the lag back to 0.
//
// Stamps and render times are 32-bit server milliseconds taken as wrapping
// differences. States and outputs are value types copied in place; nothing
// is allocated per insertion or step once the buffer exists. Main thread only.

#include "base/Event.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/net/collections/NetworkBuffer.h"
#include "game/net/messages/DravNetworkView.h"
#include "protocol/net/IClientPeer.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace DravEngine::Network::Transform {

template <class TInput, class TOutput>
class Interpolator : public engine::Component {
public:
    using State = Collections::NBData<TInput>;

    // Settings.
    bool isEnabled = true;  // false: every Step shows the newest state, unblended
    int bufferSize = 50;
    bool accumulatesLag = true;

    // Once per initialisation, when the first pair is found.
    base::EventToken SubscribeOnInterpolationStart(std::function<void()> listener) {
        return _onInterpolationStart.Add(std::move(listener));
    }
    void UnsubscribeOnInterpolationStart(base::EventToken token) { _onInterpolationStart.Remove(token); }

    // None before the first Initialize.
    const Collections::NetworkBuffer<TInput>* Buffer() const { return _buffer.get(); }
    // A pair is being blended and t has not reached 1.
    bool IsInterpolating() const { return _isInterpolating; }

    // Binds the view (its Player must be set: the render time is read here),
    // empties the buffer (its ids count on) or makes it, and resets playback.
    void Initialize(DravNetworkView& networkView) {
        _networkView = &networkView;
        if (_buffer) {
            _buffer->Clear();
        } else {
            _buffer = std::make_unique<Collections::NetworkBuffer<TInput>>(bufferSize);
        }
        Reset();
    }

    void Insert(const TInput& interpolationInput, std::int32_t stateTime, bool isImmediately, bool isLast) {
        _buffer->Insert(interpolationInput, stateTime, isImmediately, isLast);
    }

    // The frame's update, dt in whole milliseconds. True when `output` holds a
    // newly written output; otherwise it holds the previous one.
    bool Step(TOutput& output, std::int32_t dt) {
        output = _prevOutput;
        if (_buffer->Count() > 0 && !isEnabled) {
            if (InternalStep(output, false, 1.0f)) {
                _prevOutput = output;
                return true;
            }
        }
        FindNewStates(dt);
        if (!_isInterpolating) return false;
        float t = 1.0f;
        if (*_fromState.time != *_toState.time && !_toState.isImmediately) {
            const std::int32_t render = GetSmoothInterpolationTime();
            const auto done = static_cast<float>(Collections::CompareStamps(render, *_fromState.time));
            const auto span = static_cast<float>(Collections::CompareStamps(*_toState.time, *_fromState.time));
            t = engine::Mathf::Clamp01(done / span);
        }
        const bool written = InternalStep(output, true, t);
        if (engine::Mathf::Approximately(1.0f, t)) _isInterpolating = false;
        if (!written) return false;
        _prevOutput = output;
        return true;
    }

    // Cubic Hermite curve, t clamped to 0..1; the velocities are not scaled by any interval.
    static engine::Vector2 HermiteInterpolation(engine::Vector2 startPosition, engine::Vector2 endPosition,
                                                engine::Vector2 startVelocity, engine::Vector2 endVelocity, float t) {
        t = engine::Mathf::Clamp01(t);
        const float u = 1.0f - t;
        return startPosition * (u * u * (1.0f + 2.0f * t)) + endPosition * (t * t * (1.0f + 2.0f * u)) +
               startVelocity * (t * u * u) - endVelocity * (t * t * u);
    }
    // The same with each velocity the up direction turned by its rotation
    // (degrees, counter-clockwise) times its speed (at least 0.001).
    static engine::Vector2 HermiteInterpolation(engine::Vector2 startPosition, engine::Vector2 endPosition,
                                                float startSpeed, float endSpeed, float startRotation,
                                                float endRotation, float t) {
        return HermiteInterpolation(startPosition, endPosition, Heading(startRotation, startSpeed),
                                    Heading(endRotation, endSpeed), t);
    }

protected:
    // With isEnabled, blend _fromState and _toState at t into `output`;
    // without, write the newest buffered state. Whether `output` was written.
    virtual bool InternalStep(TOutput& output, bool isEnabled, float t) = 0;
    // The render time in server milliseconds for this kind of object.
    virtual std::int32_t GetInterpolationTime() = 0;

    virtual void Reset() {
        _isInterpolating = false;
        _fromState = Blank();
        _toState = Blank();
        _prevOutput = TOutput{};
        _isFirstInterpolationHappened = false;
        _lastStateTime = GetInterpolationTime();
        _lastStateID = -1;
    }

    // The lookup step of Step: whether a pair was found.
    bool FindNewStates(std::int32_t dt) {
        const std::int32_t render = GetSmoothInterpolationTime();
        // The render time went back since the last lookup: keep what there is.
        if (Collections::CompareStamps(render, _lastStateTime) < 0) return false;
        State from;
        State to;
        bool isOutOfStates = true;
        _buffer->GetCurrentInterpolationStates(render, _lastStateID, from, to, isOutOfStates);
        if (!from.time) {
            if (!_isFirstInterpolationHappened) return false;
            if (accumulatesLag && !_toState.isLast) {
                Vornak::Common::IClientPeer& peer = Peer();
                peer.SetAccumulatedLag(peer.AccumulatedLag() + dt);
            }
            _isInterpolating = false;
            return false;
        }
        _fromState = from;
        _toState = to;
        if (!_isFirstInterpolationHappened) {
            _isFirstInterpolationHappened = true;
            _onInterpolationStart.Invoke();
        }
        if (accumulatesLag) Peer().ProcessLag(dt);
        _lastStateTime = render;
        _isInterpolating = true;
        _lastStateID = _fromState.id;
        return true;
    }

    std::int32_t GetSmoothInterpolationTime() { return GetInterpolationTime(); }

    // The peer of the bound view: the clocks and the lag.
    Vornak::Common::IClientPeer& Peer() const { return *_networkView->Player(); }

    engine::Ref<DravNetworkView> _networkView;
    State _fromState = Blank();
    State _toState = Blank();
    TOutput _prevOutput{};
    bool _isFirstInterpolationHappened = false;
    std::int32_t _lastStateID = -1;
    std::int32_t _lastStateTime = -1;

private:
    // After Reset: a default record, stamp -1, id 0.
    static State Blank() { return State{TInput{}, -1, 0, false, false}; }

    static engine::Vector2 Heading(float rotation, float speed) {
        const float radians = rotation * engine::Mathf::Deg2Rad;
        const float scale = std::max(speed, 0.001f);
        // Up (0, 1) turned counter-clockwise.
        return engine::Vector2(-std::sin(radians), std::cos(radians)) * scale;
    }

    std::unique_ptr<Collections::NetworkBuffer<TInput>> _buffer;
    bool _isInterpolating = false;
    base::Event<> _onInterpolationStart;
};

}  // namespace DravEngine::Network::Transform
