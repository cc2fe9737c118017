#pragma once
// A left/right switch: a tap sends the handle to the other side, gliding
// there (or at once when asked), shows that side's text and raises
// OnValueChanged(IsLeft). The first switch, made when the widget wakes
// unless a caller chose a side before, only places it: with `_isLeft` the
// switch starts on the right. Switching to the side it stands on does
// nothing.

#include <optional>
#include <string>

#include "engine/events/SerializedEvent.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The new IsLeft.
using OnGUISwitchValueChanged = engine::SerializedEvent<bool>;

class GUISwitchToggle : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Ref<engine::RectTransform> _handle;
    engine::Ref<engine::Text> _handleText;
    engine::Ref<engine::RectTransform> _leftHandlePosition;
    engine::Ref<engine::RectTransform> _rightHandlePosition;
    bool _isLeft = true;
    std::string _leftHandleText = "L";
    std::string _rightHandleText = "R";
    float _handleMoveSmoothness = 0.5f;
    OnGUISwitchValueChanged OnValueChanged;

    bool IsLeft() const { return _isLeftNow; }
    // Puts the switch on that side at once (a change after the first raises OnValueChanged).
    void SetIsLeft(bool isLeft) { Switch(!isLeft, true); }

    void Switch(bool toRight, bool isImmediately);
    void OnPointerDown(engine::PointerEventData& data) override;

protected:
    void Awake() override;

private:
    engine::Routine MoveHandle(engine::Ref<engine::RectTransform> target);

    std::optional<bool> _prevIsLeft;
    bool _isLeftNow = true;
    engine::RoutineHandle _move;
};
