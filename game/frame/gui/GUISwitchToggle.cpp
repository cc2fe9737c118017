/*
 * Changes of side all go through Switch, which stops a running glide, places the handle or starts
 * a new glide, sets the text and raises the event last. The side flips at once while the handle
 * may still be moving, so a second tap in mid-glide sends it back.
 */
#include "game/frame/gui/GUISwitchToggle.h"

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

void GUISwitchToggle::Awake() {
    if (!_prevIsLeft.has_value()) Switch(_isLeft, true);
}

void GUISwitchToggle::OnPointerDown(engine::PointerEventData&) { Switch(IsLeft(), false); }

void GUISwitchToggle::Switch(bool toRight, bool isImmediately) {
    if (_prevIsLeft.has_value() && *_prevIsLeft == !toRight) return;
    StopCoroutine(_move);
    _move = {};
    _isLeftNow = !toRight;
    const engine::Ref<engine::RectTransform>& target = toRight ? _rightHandlePosition : _leftHandlePosition;
    if (isImmediately) {
        _handle->SetPosition(target->position());
    } else {
        _move = StartCoroutine(MoveHandle(target));
    }
    if (_handleText) _handleText->SetText(toRight ? _rightHandleText : _leftHandleText);
    const bool first = !_prevIsLeft.has_value();
    // Stored before the event is raised, so a listener that asks for the same side again returns
    // early.
    _prevIsLeft = _isLeftNow;
    if (!first) OnValueChanged.Invoke(_isLeftNow);
}

engine::Routine GUISwitchToggle::MoveHandle(engine::Ref<engine::RectTransform> target) {
    while (true) {
        // Read anew on each pass, so the glide follows a target that moves.
        const engine::Vector3 to = target->position();
        const engine::Vector3 from = _handle->position();
        if ((to - from).sqrMagnitude() < 1e-10f) co_return;
        // The step is a share of the remaining distance, so the handle slows as it nears:
        // smoothness 0.5 and a 0.02 s frame give 1%.
        const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * _handleMoveSmoothness);
        _handle->SetPosition(engine::Vector3::Lerp(from, to, t));
        co_yield nullptr;
    }
}
