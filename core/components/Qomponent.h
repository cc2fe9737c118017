#pragma once
// The base of the library's scene components: spawning a template, toggling,
// destroying, and building next-frame and delayed calls (the step values
// only: nothing runs until the caller starts them as routines).

#include <string_view>

#include "core/routines/DelayedRoutine.h"
#include "core/time/TimeInterval.h"
#include "engine/object/Component.h"

namespace engine {
class Template;
}

namespace Quellix::Ostrel {

class Qomponent : public engine::Component {
public:
    void DebugLog(std::string_view message) const;
    // At this component's world position, rotated by this rotation times the template's.
    void SpawnLocal(const engine::Template* original) const;
    // At the template's own position and rotation.
    void SpawnWorld(const engine::Template* original) const;
    void ToggleSelf() { SetEnabled(!enabled()); }
    void ToggleSceneObject();
    void DestroySelf();
    void DestroySceneObject();
    static void DestroyOther(engine::Object* other);

    static DelayedRoutine InvokeNextFrame(DelayedRoutine::Action action);
    static DelayedRoutine InvokeNextFrameIf(DelayedRoutine::Action action, DelayedRoutine::Condition condition);
    static DelayedRoutine DelayInvoke(DelayedRoutine::Action action, TimeInterval t);
};

}  // namespace Quellix::Ostrel
