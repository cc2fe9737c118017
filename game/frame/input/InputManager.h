#pragma once
// The scene's input in one vocabulary: a steering direction, a steering
// strength (the radius to the cursor) and discrete key events. The browser
// build's variant reads the mouse and keys, the phone's the on-screen
// joystick and buttons.
//
// Keys recorded by SetKeyDown (each at most once) are raised through
// OnKeyEventDown in the next per-frame step, in the order first recorded,
// and then forgotten. A subscriber that throws is logged; the others still
// hear the key, and the keys are not raised again. Keys recorded by a
// subscriber while they are raised wait for the next step.

#include <vector>

#include "engine/log/LockedEvent.h"
#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "game/frame/events/KeyEvent.h"

namespace DravEngine::Input {

class InputManager : public engine::Component {
public:
    using KeyEvent = Vornak::Nested::InputManager::KeyEvent;

    // Subscriptions may change from any thread.
    engine::LockedEvent<KeyEvent> OnKeyEventDown;

    void SetKeyDown(KeyEvent keyEvent);

    // The direction to steer in, or `prevDirection` when there is none.
    virtual engine::Vector2 GetDirectionToCursor(engine::Vector2 prevDirection) = 0;
    // The same into `outputDirection`; true when the input gave a direction.
    virtual bool TryGetDirectionToCursor(engine::Vector2 prevDirection, engine::Vector2& outputDirection) = 0;
    virtual float GetRadiusToCursor() = 0;

protected:
    void Awake() override;
    // Raises the recorded keys and forgets them.
    void Update() override;

private:
    std::vector<KeyEvent> _pressedKeys;
    // The keys being raised (kept, so that raising allocates nothing).
    std::vector<KeyEvent> _raisedKeys;
};

}  // namespace DravEngine::Input
