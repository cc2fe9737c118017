#pragma once
// The browser build's input: the direction is the mouse's from the screen
// centre (in pixels, integer halves of the screen size), kept at the
// previous one within `_minDirectionRadius`; the radius is the distance
// between the two in the world, through the main camera; four keys give
// the key events.

#include "engine/input/KeyCode.h"
#include "game/frame/input/InputManager.h"

namespace Vornak::Input {

class WebGLInputManager : public DravEngine::Input::InputManager {
public:
    engine::KeyCode _firstAbilityUseKey = engine::KeyCode::None;
    engine::KeyCode _secondAbilityUseKey = engine::KeyCode::None;
    engine::KeyCode _thirdAbilityUseKey = engine::KeyCode::None;
    engine::KeyCode _chatKey = engine::KeyCode::None;
    // Pixels.
    float _minDirectionRadius = 5.0f;

    engine::Vector2 GetDirectionToCursor(engine::Vector2 prevDirection) override;
    bool TryGetDirectionToCursor(engine::Vector2 prevDirection, engine::Vector2& outputDirection) override;
    // 0 when the screen has no size; without a main camera the
    // null-reference error.
    float GetRadiusToCursor() override;

protected:
    // Raises the keys recorded before, then records those pressed in this
    // frame (for the next one).
    void Update() override;

private:
    static engine::Vector2 ScreenCentre();
};

}  // namespace Vornak::Input
