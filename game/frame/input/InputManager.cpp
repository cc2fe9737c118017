/*
 * Gathers key events in one list and raises them from another, the two trading places in each
 * step.
 */
#include "game/frame/input/InputManager.h"

#include <algorithm>
#include <exception>

#include "engine/log/Debug.h"

namespace DravEngine::Input {

namespace {

// Every key event there is.
constexpr std::size_t kKeyEvents = 4;

}  // namespace

void InputManager::Awake() {
    _pressedKeys.clear();
    _pressedKeys.reserve(kKeyEvents);
    _raisedKeys.reserve(kKeyEvents);
}

void InputManager::SetKeyDown(KeyEvent keyEvent) {
    if (std::find(_pressedKeys.begin(), _pressedKeys.end(), keyEvent) == _pressedKeys.end()) {
        _pressedKeys.push_back(keyEvent);
    }
}

void InputManager::Update() {
    // `_raisedKeys` is empty here, so the swap leaves a clean list for SetKeyDown, and a
    // subscriber recording a key cannot disturb the loop.
    _raisedKeys.swap(_pressedKeys);
    for (const KeyEvent key : _raisedKeys) {
        OnKeyEventDown.InvokeEach([this] { engine::Debug::LogException(std::current_exception(), this); }, key);
    }
    _raisedKeys.clear();
}

}  // namespace DravEngine::Input
