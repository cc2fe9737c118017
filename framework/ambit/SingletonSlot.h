#pragma once
// The one live instance of a singleton component type: found in the loaded
// scenes or made on its own scene object when asked for, claimed by the first
// component that wakes, and looked for again once it is destroyed. A second
// component that wakes destroys its own scene object.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "framework/ambit/FullTypeName.h"

#include <string>
#include <string_view>

namespace Quellix::Ambit {

template <class T>
class SingletonSlot {
public:
    // A made instance's object is named `prefix` + the full type name.
    static T& Instance(std::string_view prefix) {
        if (!Slot()) Slot() = engine::Object::FindObjectOfType<T>();
        if (!Slot()) {
            T& made =
                engine::GameObject::Create(std::string(prefix) + FullTypeName(typeid(T))).template AddComponent<T>();
            if (!Slot()) Slot() = &made;
        }
        return *Slot();
    }
    static T* Current() { return Slot().get(); }

    // On waking: true when `self` became the instance.
    static bool Claim(T& self) {
        if (!Slot()) {
            Slot() = &self;
            return true;
        }
        if (Slot().get() != &self) engine::Object::Destroy(&self.gameObject());
        return false;
    }

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> instance;
        return instance;
    }
};

}  // namespace Quellix::Ambit
