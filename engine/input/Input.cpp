#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {
namespace {

const Touch* Mouse(int button) {
    const InputSystem* input = InputSystem::TryCurrent();
    if (input == nullptr || button != 0) return nullptr;
    const auto& touches = input->touches();
    const auto it = std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.fingerId == 0; });
    return it == touches.end() ? nullptr : &*it;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    const InputSystem* input = InputSystem::TryCurrent();
    return input != nullptr && input->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* input = InputSystem::TryCurrent();
    return input != nullptr && input->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* input = InputSystem::TryCurrent();
    return input != nullptr && input->GetKeyUp(key);
}
bool Input::anyKeyDown() {
    const InputSystem* input = InputSystem::TryCurrent();
    return input != nullptr && input->anyKeyDown();
}
int Input::touchCount() {
    const InputSystem* input = InputSystem::TryCurrent();
    return input != nullptr ? input->touchCount() : 0;
}
Touch Input::GetTouch(int index) {
    const InputSystem* input = InputSystem::TryCurrent();
    return input != nullptr ? input->GetTouch(index) : Touch{};
}
std::string Input::inputString() {
    const InputSystem* input = InputSystem::TryCurrent();
    return input != nullptr ? input->inputString() : std::string();
}
Vector2 Input::mouseScrollDelta() {
    const InputSystem* input = InputSystem::TryCurrent();
    return input != nullptr ? input->mouseScrollDelta() : Vector2::zero;
}
Vector2 Input::mousePosition() {
    const InputSystem* input = InputSystem::TryCurrent();
    return input != nullptr ? input->mousePosition() : Vector2::zero;
}
bool Input::GetMouseButton(int button) {
    const Touch* t = Mouse(button);
    return t != nullptr && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}
bool Input::GetMouseButtonDown(int button) {
    const Touch* t = Mouse(button);
    return t != nullptr && t->phase == TouchPhase::Began;
}
bool Input::GetMouseButtonUp(int button) {
    const Touch* t = Mouse(button);
    return t != nullptr && t->phase == TouchPhase::Ended;
}

}  // namespace engine
