#pragma once
// Turns the frame's touches into UI events on the top-most graphic under
// each one: enter and exit as a touch comes onto and leaves objects (each
// object between the old and the new one up to their common parent),
// down, up and click (a click when the touch is lifted over the object
// that took the press and no drag began), and begin-drag, drag and
// end-drag once a touch has moved `pixelDragThreshold` pixels from where it
// was pressed. A press also selects the selectable under it (or clears the
// selection).
//
// Runs in its Update, on the touches of its engine's input system. One is
// current: the last enabled of its engine's UI system.

#include "engine/input/Touch.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <map>
#include <vector>

namespace engine {

class InputSystem;
class UiSystem;

class EventSystem : public Component {
public:
    // The running engine's current one.
    static EventSystem* current();

    int pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old (IDeselectHandler), selects the new (ISelectHandler).
    void SetSelectedGameObject(GameObject* selected);
    // Whether the pointer is over a UI object that takes pointers.
    bool IsPointerOverGameObject(int pointerId = 0) const;

    // Handles these touches now (Update hands it the frame's).
    void Process(const std::vector<Touch>& touches);

protected:
    void BindServices(Engine& engine) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Hover(PointerEventData& data, GameObject* target);
    void Press(PointerEventData& data, GameObject* hit);
    void Move(PointerEventData& data);
    void Lift(PointerEventData& data, GameObject* hit, bool canceled);

    UiSystem* ui_ = nullptr;
    const InputSystem* input_ = nullptr;
    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
};

}  // namespace engine
