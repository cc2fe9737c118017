#pragma once
// Scene-object helpers that tolerate none and destroyed objects.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Quellix::Ambit {

struct ComponentExtension {
    // Nothing for none or a destroyed component.
    static void SetSceneObjectActive(const engine::Ref<engine::Component>& component, bool isActive) {
        if (engine::Component* c = component.get()) c->gameObject().SetActive(isActive);
    }
};

struct SceneObjectExtension {
    // Made from an object that has since been destroyed (none is not destroyed).
    template <class T>
    static bool IsDestroyed(const engine::Ref<T>& sceneObject) {
        return sceneObject.isSet() && sceneObject.get() == nullptr;
    }
};

}  // namespace Quellix::Ambit
