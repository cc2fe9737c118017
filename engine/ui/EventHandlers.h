#pragma once
// What the event system tells the UI objects under a pointer. A component
// takes part by deriving from the handler interfaces it answers; an event
// goes to the hit object or, when it has no such handler, to the nearest
// parent that has one.

#include "engine/math/Vector2.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/ComponentsOf.h"

namespace engine {

class Camera;

// What every UI event carries: the event system that sent it.
struct BaseEventData {
    Ref<Component> eventSystem;
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Ref<GameObject> pointerEnter;  // the object under the pointer
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerDrag;   // the object that takes the drag
    // The camera the pressed canvas is seen through: none on screen-space
    // canvases, whose points are screen pixels.
    Ref<Camera> pressEventCamera;
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// A graphic's say over whether a point on it counts as a hit; the camera is
// its canvas's event camera (none on screen-space canvases).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

// The first object from `start` up its parents with an active, enabled
// component answering H; none when there is none.
template <class H>
GameObject* FindEventHandler(GameObject* start) {
    for (GameObject* go = start; go != nullptr;
         go = go->transform().parent() != nullptr ? &go->transform().parent()->gameObject() : nullptr) {
        bool found = false;
        ForEachComponentOf<H>(*go, [&found](H&, const Component& c) {
            found = c.isActiveAndEnabled();
            return !found;
        });
        if (found) return go;
    }
    return nullptr;
}

// Calls `call` on each active, enabled H of `target`.
template <class H, class F>
void ExecuteEvent(GameObject* target, F&& call) {
    if (target == nullptr) return;
    for (H* h : target->GetComponents<H>()) {
        const auto* c = dynamic_cast<const Component*>(h);
        if (c != nullptr && c->isActiveAndEnabled()) call(*h);
    }
}

}  // namespace engine
