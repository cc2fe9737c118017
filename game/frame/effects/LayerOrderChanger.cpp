/*
 * Shifts the drawing orders of a group of objects in response to a stack's events: pushing and
 * popping change the stack, and its two handlers do the shifting. With an order of 10, pushing 5
 * and 3 gives 18, and popping the 5 leaves 13. Awake must run before any push, pop or update,
 * since it creates the stack.
 */
#include "game/frame/effects/LayerOrderChanger.h"

namespace DravEngine::Effects {

LayerOrderChanger::LayerOrderChanger() = default;
LayerOrderChanger::~LayerOrderChanger() = default;

void LayerOrderChanger::Awake() {
    _incrementsPriorityStack = std::make_unique<Collections::PriorityStack<int>>();
    _pushedToken = _incrementsPriorityStack->OnItemPushed.Add([this](const int& increment) { ShiftOrders(increment); });
    _poppedToken =
        _incrementsPriorityStack->OnItemPopped.Add([this](const int& increment) { ShiftOrders(-increment); });
}

void LayerOrderChanger::OnDestroy() {
    // Without Awake there is no stack and nothing to unsubscribe.
    if (_incrementsPriorityStack == nullptr) return;
    _incrementsPriorityStack->OnItemPushed.Remove(_pushedToken);
    _incrementsPriorityStack->OnItemPopped.Remove(_poppedToken);
}

void LayerOrderChanger::PushIncrement(const std::string& id, int increment, float duration) {
    _incrementsPriorityStack->Push(id, increment, duration);
}

int LayerOrderChanger::PopIncrement(const std::string& id) { return _incrementsPriorityStack->Pop(id); }

void LayerOrderChanger::PopAll() { _incrementsPriorityStack->Clear(); }

void LayerOrderChanger::Update() { _incrementsPriorityStack->Update(); }

// Works on the lists as they are now: an object added between a push and its pop would get only
// the shift back.
void LayerOrderChanger::ShiftOrders(int by) {
    for (const auto& renderer : renderers) {
        if (renderer) renderer->SetSortingOrder(renderer->sortingOrder() + by);
    }
    for (const auto& canvas : canvases) {
        if (canvas) canvas->SetSortingOrder(canvas->sortingOrder() + by);
    }
    for (const auto& group : sortingGroups) {
        if (group) group->SetSortingOrder(group->sortingOrder() + by);
    }
    for (const auto& mask : spriteMasks) {
        if (!mask) continue;
        if (by > 0) {
            // With front 5 and back 3, a shift of 10 gives 15, then 13; moving the back first
            // would put it at 13 above a front of 5.
            mask->SetFrontSortingOrder(mask->frontSortingOrder() + by);
            mask->SetBackSortingOrder(mask->backSortingOrder() + by);
        } else {
            mask->SetBackSortingOrder(mask->backSortingOrder() + by);
            mask->SetFrontSortingOrder(mask->frontSortingOrder() + by);
        }
    }
}

}  // namespace DravEngine::Effects
