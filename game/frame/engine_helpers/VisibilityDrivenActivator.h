#pragma once
// Shows an object while a renderer of the activator's own object is in a
// camera's view: it activates `target` when the renderer becomes visible
// and deactivates it when the renderer leaves every view.
//
// A renderer on an inactive object is not drawn, so it never becomes
// visible again: `target` must not hold the watched renderer. Without a
// target the activator switches its own object, which then stays off once
// it left the view.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace DravEngine::Helpers {

class VisibilityDrivenActivator : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

protected:
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    // None once a given target is destroyed.
    engine::GameObject* Switched() const;
};

}  // namespace DravEngine::Helpers
