/*
 * Turns each frame's touches into enter, exit, press, drag, click and selection events on UI
 * objects. Update runs Process, which finds the graphic under each touch and passes it through
 * Hover, Press, Move and Lift according to its phase. What they share is one PointerEventData per
 * finger, created at the first touch seen and erased when the touch ends. Handlers are looked up
 * from the hit object towards the root, so a parent can answer for its children.
 */
#include "engine/ui/EventSystem.h"

#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {
namespace {

// Lists the object first and its root last, an order Hover relies on; null gives an empty list.
std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> chain;
    for (; go != nullptr;
         go = go->transform().parent() != nullptr ? &go->transform().parent()->gameObject() : nullptr) {
        chain.push_back(go);
    }
    return chain;
}

}  // namespace

EventSystem* EventSystem::current() { return Engine::Current().ui().currentEventSystem(); }

void EventSystem::BindServices(Engine& engine) {
    ui_ = &engine.ui();
    input_ = &engine.input();
}

void EventSystem::OnEnable() { ui_->eventSystems_.push_back(this); }

void EventSystem::OnDisable() {
    std::erase(ui_->eventSystems_, this);
    // Presses and drags under way are forgotten here without up, exit or end-drag events.
    pointers_.clear();
}

void EventSystem::Update() {
    // Other enabled event systems stay idle, or each touch would be delivered more than once.
    if (ui_->currentEventSystem() != this) return;
    Process(input_->touches());
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    GameObject* old = selected_.get();
    if (old == selected) return;
    // Stored before the handlers run, so they already see the new selection.
    selected_ = selected;
    ExecuteEvent<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvent<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter.get() != nullptr;
}

void EventSystem::Process(const std::vector<Touch>& touches) {
    // Rectangles must be up to date before the raycasts below test against them.
    ui_->Layout();
    for (const Touch& touch : touches) {
        PointerEventData& data = pointers_[touch.fingerId];
        data.pointerId = touch.fingerId;
        // Needs the previous position, so it comes before the assignment below. A new touch has
        // none, and without the zero it would seem to jump from the origin.
        data.delta = touch.phase == TouchPhase::Began ? Vector2::zero : touch.position - data.position;
        data.position = touch.position;
        Graphic* graphic = ui_->Raycast(touch.position);
        GameObject* hit = graphic != nullptr ? &graphic->gameObject() : nullptr;
        switch (touch.phase) {
            case TouchPhase::Began:
                Hover(data, hit);
                Press(data, hit);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Hover(data, hit);
                if (touch.phase == TouchPhase::Moved) Move(data);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // The order matters: the last movement may still begin a drag and so rule out the
                // click that Lift decides on. The entry is erased last because `data` refers into
                // the map.
                Move(data);
                Lift(data, hit, touch.phase == TouchPhase::Canceled);
                Hover(data, nullptr);
                pointers_.erase(touch.fingerId);
                break;
        }
    }
    // Pointers whose touch vanished without ending.
    std::erase_if(pointers_, [&touches](const auto& item) {
        return std::none_of(touches.begin(), touches.end(),
                            [&item](const Touch& t) { return t.fingerId == item.first; });
    });
}

// Sends events just for the objects that differ between the two chains: going from one button to
// its sibling exits the first and enters the second, while their shared parent hears nothing.
void EventSystem::Hover(PointerEventData& data, GameObject* target) {
    GameObject* old = data.pointerEnter.get();
    if (old == target) return;
    const std::vector<GameObject*> oldChain = Chain(old);
    const std::vector<GameObject*> newChain = Chain(target);
    auto inChain = [](const std::vector<GameObject*>& chain, GameObject* go) {
        return std::find(chain.begin(), chain.end(), go) != chain.end();
    };
    data.pointerEnter = target;
    for (GameObject* go : oldChain) {
        // From the first shared object upwards all parents are shared too, so the walk can end.
        if (inChain(newChain, go)) break;
        ExecuteEvent<IPointerExitHandler>(go, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Outer objects first, as the pointer crosses into them first.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (inChain(oldChain, *it)) continue;
        ExecuteEvent<IPointerEnterHandler>(*it, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::Press(PointerEventData& data, GameObject* hit) {
    data.pressPosition = data.position;
    Canvas* canvas = hit != nullptr ? hit->GetComponentInParent<Canvas>() : nullptr;
    // Taken from the root canvas, so a press on a nested canvas uses the root's camera.
    data.pressEventCamera = canvas != nullptr ? canvas->rootCanvas().eventCamera() : nullptr;
    data.dragging = false;
    data.eligibleForClick = true;
    GameObject* press = FindEventHandler<IPointerDownHandler>(hit);
    if (press != nullptr) {
        ExecuteEvent<IPointerDownHandler>(press, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        // An object that handles clicks but not presses still has to be remembered, as Lift
        // compares against it.
        press = FindEventHandler<IPointerClickHandler>(hit);
    }
    data.pointerPress = press;
    // Looked up apart from the press, so a parent can take the drag while a child takes the press.
    data.pointerDrag = FindEventHandler<IDragHandler>(hit);
    // A press on nothing selectable finds null and so clears the selection.
    SetSelectedGameObject(FindEventHandler<ISelectHandler>(hit));
}

void EventSystem::Move(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    // Without a drag handler, movement never cancels the click; where the finger lifts decides it.
    if (drag == nullptr) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
        // starts the drag. The distance is measured from the press, so slow movement adds up.
        if ((data.position - data.pressPosition).sqrMagnitude() < threshold * threshold) return;
        data.dragging = true;
        data.eligibleForClick = false;
        ExecuteEvent<IBeginDragHandler>(drag, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    if (data.delta.sqrMagnitude() > 0.0f) {
        ExecuteEvent<IDragHandler>(drag, [&data](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Sends up, then click, then end-drag. The up event goes to the pressed object wherever the finger
// lifts, while a click also needs the lift to lead to that same object, directly or through a
// child.
void EventSystem::Lift(PointerEventData& data, GameObject* hit, bool canceled) {
    GameObject* press = data.pointerPress.get();
    ExecuteEvent<IPointerUpHandler>(press, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!canceled && data.eligibleForClick && press != nullptr &&
        FindEventHandler<IPointerClickHandler>(hit) == press) {
        ExecuteEvent<IPointerClickHandler>(press, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        ExecuteEvent<IEndDragHandler>(data.pointerDrag.get(), [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

}  // namespace engine
