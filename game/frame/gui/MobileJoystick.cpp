/*
 * Turns a pointer position into a direction, a raw offset and a knob position, all in OnDrag. That
 * method is fed either by the event system or, with `dynamicPosition`, by Update, which tracks one
 * finger or the mouse through `_touchFingerId` and writes its data to the shared `_cachedPed`.
 * Update looks for a new touch, places the panel there, drags, and then tests for release.
 * ResetJoystick is the common way back to rest, from Awake, OnDisable, pointer up and release.
 */
#include "game/frame/gui/MobileJoystick.h"

#include <algorithm>

#include "engine/application/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/frame/engine_helpers/PlatformDetector.h"

namespace DravEngine::GUI {
namespace {

using Helpers::PlatformDetector;

// The engine's clamp tests the lower bound first, so crossed bounds (a
// background wider than half a narrow screen) give the lower one when the
// value is below it and the upper one otherwise; std::clamp is undefined there.
float ClampLowerFirst(float value, float min, float max) {
    // With min 600 and max 500, a value of 550 gives 600 and a value of 650 gives 500.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// The cast is unchecked, so the component must sit on an object whose transform is a
// RectTransform.
engine::RectTransform& RectOf(const engine::Component& c) { return static_cast<engine::RectTransform&>(c.transform()); }

}  // namespace

void MobileJoystick::Awake() {
    const PlatformDetector::PlatformData platform = PlatformDetector::Get();
    _usesMouse = platform.isEditor || platform.platform == PlatformDetector::Platform::WebGL ||
                 platform.platform == PlatformDetector::Platform::Unknown;
    _joystickImages.clear();
    if (_joystickPanel) {
        for (engine::Image* image : _joystickPanel->GetComponentsInChildren<engine::Image>()) {
            // Only images active now are collected, so one that the scene keeps disabled is not
            // turned on later by PlaceAtNewTouch.
            if (image->isActiveAndEnabled()) _joystickImages.emplace_back(image);
        }
        _joystickCanvas = _joystickPanel->GetComponentInParent<engine::Canvas>();
        SetReturnPosition(static_cast<engine::RectTransform&>(_joystickPanel->transform()));
    }
    _cachedPed = engine::PointerEventData{};
    // Comes last: the reset may disable the images, which would then be missed by the collection
    // above, or move the panel to the return position, which must be recorded first.
    ResetJoystick();
}

float MobileJoystick::GetInputMagnitude() const { return std::min(_unNormalizedInput.magnitude(), 1.0f); }

// Only records the place; the panel moves there at the next ResetJoystick with `dynamicPosition`
// and `returnsOnInitialPosition` set.
void MobileJoystick::SetReturnPosition(const engine::RectTransform& joystickPlatformTransform) {
    const engine::Vector2 at = joystickPlatformTransform.anchoredPosition();
    _initialPosition = {at.x, at.y, 0.0f};
}

void MobileJoystick::OnDrag(engine::PointerEventData& ped) {
    engine::RectTransform& background = RectOf(*_bgImage);
    const engine::Camera* camera = ped.pressEventCamera.get();
    if (camera == nullptr) camera = engine::Camera::main();
    engine::Vector2 local;
    // When the position cannot be converted, the last direction and knob position stay.
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(background, ped.position, camera, local)) {
        return;
    }
    const engine::Rect size = background.rect();
    // On a ring 200 wide, a local x of 50 gives 0.5, and 150 gives 1.5.
    const engine::Vector2 input(local.x / size.width * 2.0f, local.y / size.height * 2.0f);
    _unNormalizedInput = input;
    // Only offsets beyond the ring are shortened to length 1; smaller ones keep their length, so a
    // slight push stays slight.
    _inputVector = input.magnitude() > 1.0f ? input.normalized() : input;
    // With a ring 200 wide and a handle distance of 4, full deflection moves the knob 50 units
    // from the centre.
    RectOf(*_joystickKnobImage)
        .SetAnchoredPosition({_inputVector.x * size.width / joystickHandleDistance,
                              _inputVector.y * size.height / joystickHandleDistance});
    // The two lengths differ only when the offset was shortened above, so the ring moves only for
    // a pointer outside it.
    if (joystickStaysInFixedPosition || _unNormalizedInput.magnitude() <= _inputVector.magnitude()) return;
    const engine::Vector2 sizeDelta = background.sizeDelta();
    engine::Vector3 position = background.position();
    // On a screen 1920 wide with a ring 200 wide, x stays between 200 and 960.
    position.x =
        ClampLowerFirst(position.x + ped.delta.x, sizeDelta.x, static_cast<float>(engine::Screen::width() / 2));
    position.y =
        ClampLowerFirst(position.y + ped.delta.y, 0.0f, static_cast<float>(engine::Screen::height()) - sizeDelta.y);
    background.SetPosition(position);
}

void MobileJoystick::ResetJoystick() {
    _inputVector = engine::Vector2::zero;
    _unNormalizedInput = engine::Vector2::zero;
    if (_joystickKnobImage) RectOf(*_joystickKnobImage).SetAnchoredPosition(engine::Vector2::zero);
    // Without `dynamicPosition` the panel and its images are left alone; only the input and the
    // knob go back to zero.
    if (!dynamicPosition) return;
    _touchFingerId.reset();
    if (returnsOnInitialPosition) {
        if (_joystickPanel) {
            RectOf(_joystickPanel->transform()).SetAnchoredPosition({_initialPosition.x, _initialPosition.y});
        }
    } else {
        for (const engine::Ref<engine::Image>& image : _joystickImages) {
            if (image) image->SetEnabled(false);
        }
    }
}

void MobileJoystick::Update() {
    if (!dynamicPosition) return;
    if (_touchFingerId.has_value()) {
        // A finger lifted this frame can still have a record, so it is dragged one last time
        // before the release test below resets everything.
        if (engine::PointerEventData* record = TrackedRecord()) OnDrag(*record);
    } else if (FindNewTouch()) {
        PlaceAtNewTouch();
        if (engine::PointerEventData* record = TrackedRecord()) OnDrag(*record);
    }
    // IsReleased is also true while no finger is tracked, so idle frames reset again and hold the
    // direction at zero.
    if (IsReleased()) {
        _touchFingerId.reset();
        ResetJoystick();
    }
}

// Must follow a successful FindNewTouch in the same frame: the tracked record is used here without
// a null test.
void MobileJoystick::PlaceAtNewTouch() {
    if (_joystickCanvas && _joystickPanel) {
        const engine::Vector2 pointer = _usesMouse ? engine::Input::mousePosition() : TrackedRecord()->position;
        const engine::RectTransform& canvasRect = _joystickCanvas->rectTransform();
        engine::Vector2 local;
        if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, pointer,
                                                                             _joystickCanvas->worldCamera(), local)) {
            // The pointer goes from screen to canvas coordinates and from there to a world
            // position for the panel.
            _joystickPanel->transform().SetPosition(canvasRect.TransformPoint({local.x, local.y, 0.0f}));
        }
    }
    // Shown after the move, so the joystick appears at the touch and not at its former place.
    for (const engine::Ref<engine::Image>& image : _joystickImages) {
        if (image) image->SetEnabled(true);
    }
}

bool MobileJoystick::FindNewTouch() {
    if (_usesMouse) {
        // Tests for a held button, not a fresh press; the 0 only marks that the mouse is tracked.
        if (engine::Input::GetMouseButton(0)) _touchFingerId = 0;
        return _touchFingerId.has_value();
    }
    const int count = engine::Input::touchCount();
    std::optional<int> moving;
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        // A touch that begins this frame wins over one already down: with finger 3 moving and
        // finger 5 beginning, 5 is taken.
        if (touch.phase == engine::TouchPhase::Began) {
            _touchFingerId = touch.fingerId;
            return true;
        }
        if (!moving && (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary)) {
            moving = touch.fingerId;
        }
    }
    // Otherwise the first finger already down is adopted, or the id is cleared when there is none.
    _touchFingerId = moving;
    return moving.has_value();
}

// The result points to `_cachedPed`, which the next call overwrites, so it is not to be kept.
engine::PointerEventData* MobileJoystick::TrackedRecord() {
    if (!_touchFingerId.has_value()) return nullptr;
    if (_usesMouse) {
        _cachedPed.position = engine::Input::mousePosition();
        // The scroll, not the pointer's motion: with a mouse the ring does not follow.
        _cachedPed.delta = engine::Input::mouseScrollDelta();
        return &_cachedPed;
    }
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        // Fingers are matched by id, since a finger's index in the touch list can change between
        // frames.
        if (touch.fingerId != *_touchFingerId) continue;
        _cachedPed.pointerId = touch.fingerId;
        _cachedPed.position = touch.position;
        _cachedPed.delta = touch.deltaPosition;
        return &_cachedPed;
    }
    return nullptr;
}

bool MobileJoystick::IsReleased() const {
    if (!_touchFingerId.has_value()) return true;
    if (_usesMouse) return engine::Input::GetMouseButtonUp(0);
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.fingerId != *_touchFingerId) continue;
        return touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    }
    // A tracked finger missing from the list counts as released, so the joystick does not stay
    // deflected if its end phase was not seen.
    return true;
}

}  // namespace DravEngine::GUI
