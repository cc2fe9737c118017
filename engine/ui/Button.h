#pragma once
// A button: `onClick` when a press is lifted over it while interactable;
// `onPointerDown` and `onPointerUp` for held buttons. Release() ends a
// press from code, as lifting the finger elsewhere would (no click).

#include "base/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    base::Event<>& onClick() { return onClick_; }
    base::Event<>& onPointerDown() { return onPointerDown_; }
    base::Event<>& onPointerUp() { return onPointerUp_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void Release();

private:
    base::Event<> onClick_;
    base::Event<> onPointerDown_;
    base::Event<> onPointerUp_;
    bool released_ = false;
};

}  // namespace engine
