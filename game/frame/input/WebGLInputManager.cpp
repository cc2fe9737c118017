/*
 * Steers by the mouse's offset from the screen centre and turns four configurable keys into key
 * events. Direction is worked out in pixels but radius in world units, so `_minDirectionRadius`
 * limits only the direction; GetRadiusToCursor still reports small distances.
 */
#include "game/frame/input/WebGLInputManager.h"

#include "base/Exceptions.h"
#include "engine/application/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"

namespace Vornak::Input {

engine::Vector2 WebGLInputManager::ScreenCentre() {
    return {static_cast<float>(engine::Screen::width() / 2), static_cast<float>(engine::Screen::height() / 2)};
}

engine::Vector2 WebGLInputManager::GetDirectionToCursor(engine::Vector2 prevDirection) {
    engine::Vector2 direction;
    TryGetDirectionToCursor(prevDirection, direction);
    return direction;
}

bool WebGLInputManager::TryGetDirectionToCursor(engine::Vector2 prevDirection, engine::Vector2& outputDirection) {
    const engine::Vector2 fromCentre = engine::Input::mousePosition() - ScreenCentre();
    // An offset of exactly the minimum counts: with the default of 5, (3, 4) has length 5 and
    // gives (0.6, 0.8).
    if (fromCentre.magnitude() < _minDirectionRadius) {
        outputDirection = prevDirection;
        return false;
    }
    outputDirection = fromCentre.normalized();
    return true;
}

float WebGLInputManager::GetRadiusToCursor() {
    // Tested before the camera, so a screen without size gives 0 even when there is no main
    // camera.
    if (engine::Screen::width() == 0 || engine::Screen::height() == 0) return 0.0f;
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) throw base::NullReferenceException();
    const engine::Vector2 mouse = engine::Input::mousePosition();
    const engine::Vector2 centre = ScreenCentre();
    // Both points use the same depth of 0, so their difference measures only the mouse's offset
    // from the centre.
    const engine::Vector3 a = camera->ScreenToWorldPoint({mouse.x, mouse.y, 0.0f});
    const engine::Vector3 b = camera->ScreenToWorldPoint({centre.x, centre.y, 0.0f});
    return (a - b).magnitude();
}

void WebGLInputManager::Update() {
    // The base step must run first; after the loop it would raise this frame's keys at once
    // instead of in the next frame.
    InputManager::Update();
    const struct {
        engine::KeyCode key;
        KeyEvent keyEvent;
    } keys[] = {{_firstAbilityUseKey, KeyEvent::firstAbilityUse},
                {_secondAbilityUseKey, KeyEvent::secondAbilityUse},
                {_thirdAbilityUseKey, KeyEvent::thirdAbilityUse},
                {_chatKey, KeyEvent::chat}};
    for (const auto& entry : keys) {
        if (engine::Input::GetKeyDown(entry.key)) SetKeyDown(entry.keyEvent);
    }
}

}  // namespace Vornak::Input
