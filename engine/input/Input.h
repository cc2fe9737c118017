#pragma once
// The engine's static input facade over the running engine's InputSystem;
// without a source nothing is pressed and there are no touches.
//
//   if (Input::GetKeyDown(KeyCode::Escape)) Back();

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <string>

namespace engine {

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    static int touchCount();
    static Touch GetTouch(int index);
    static std::string inputString();
    static Vector2 mouseScrollDelta();
    static Vector2 mousePosition();
    // The left button (button 0), which is touch 0.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace engine
