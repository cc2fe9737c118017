#pragma once
// The on-screen joystick. A finger (or, in the browser build, the mouse) on
// the background ring gives a direction of length at most 1, the raw
// offset (1 at the ring's edge: the background's pivot is its centre) and
// moves the knob a fraction of the ring; a finger beyond the ring drags the
// ring along, within the screen's left half, unless it stays fixed. With
// `dynamicPosition` it shows up where a new touch begins, follows that
// finger itself, and on release returns to its place or disappears;
// without it only the event system's pointer events drive it.

#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace DravEngine::GUI {

class MobileJoystick : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IDragHandler {
public:
    bool joystickStaysInFixedPosition = false;
    bool dynamicPosition = false;
    bool returnsOnInitialPosition = false;
    // Divides the background's size into the knob's travel.
    float joystickHandleDistance = 4.0f;
    engine::Ref<engine::Image> _bgImage;
    engine::Ref<engine::Image> _joystickKnobImage;
    engine::Ref<engine::GameObject> _joystickPanel;

    engine::Vector2 GetInputDirection() const { return _inputVector; }
    // The raw offset's length, at most 1.
    float GetInputMagnitude() const;
    void SetReturnPosition(const engine::RectTransform& joystickPlatformTransform);
    void ResetJoystick();

    void OnDrag(engine::PointerEventData& ped) override;
    void OnPointerDown(engine::PointerEventData& ped) override { OnDrag(ped); }
    void OnPointerUp(engine::PointerEventData& /*ped*/) override { ResetJoystick(); }

protected:
    void Awake() override;
    void OnDisable() override { ResetJoystick(); }
    void Update() override;

private:
    bool FindNewTouch();
    // The tracked finger's record this frame; none when it is gone.
    engine::PointerEventData* TrackedRecord();
    bool IsReleased() const;
    void PlaceAtNewTouch();

    engine::Vector2 _inputVector;
    engine::Vector2 _unNormalizedInput;
    std::vector<engine::Ref<engine::Image>> _joystickImages;
    engine::Ref<engine::Canvas> _joystickCanvas;
    engine::PointerEventData _cachedPed;
    std::optional<int> _touchFingerId;
    engine::Vector3 _initialPosition;
    // Decided when it wakes: the browser build and unknown platforms read the mouse.
    bool _usesMouse = false;
};

}  // namespace DravEngine::GUI
