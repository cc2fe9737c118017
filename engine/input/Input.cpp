/*
 * Passes each static query on to the InputSystem of the current engine, so the answers hold from
 * one BeginFrame to the next. The mouse button queries have no state of their own: they are
 * derived from the phase of the touch with finger id 0.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"

#include <algorithm>

namespace engine {
namespace {

const InputSystem& System() { return Engine::Current().input(); }

// Points into the system's own list, so the result is good only until the next BeginFrame. Null
// means not pressed to the callers.
const Touch* Mouse(int button) {
    if (button != 0) return nullptr;
    const auto& touches = System().touches();
    const auto it = std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.fingerId == 0; });
    return it == touches.end() ? nullptr : &*it;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return System().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return System().GetKeyUp(key); }
bool Input::anyKeyDown() { return System().anyKeyDown(); }
int Input::touchCount() { return System().touchCount(); }
Touch Input::GetTouch(int index) { return System().GetTouch(index); }
std::string Input::inputString() { return System().inputString(); }
Vector2 Input::mouseScrollDelta() { return System().mouseScrollDelta(); }
Vector2 Input::mousePosition() { return System().mousePosition(); }
bool Input::GetMouseButton(int button) {
    const Touch* t = Mouse(button);
    // An ended touch stays listed for one more frame, so finding it is not enough to call the
    // button held.
    return t != nullptr && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}
bool Input::GetMouseButtonDown(int button) {
    const Touch* t = Mouse(button);
    return t != nullptr && t->phase == TouchPhase::Began;
}
bool Input::GetMouseButtonUp(int button) {
    const Touch* t = Mouse(button);
    // A canceled press reads as neither held nor up.
    return t != nullptr && t->phase == TouchPhase::Ended;
}

}  // namespace engine
