#pragma once
// The component types that copies of live objects can make: a type is
// registered once, at load time; its fields are copied through its field
// table when it has one (as data assets' are), else the copy is made fresh.
// Transform types are registered too, so that a copy's transform has the
// original's type. One registry per engine (ObjectSystem::componentTypes).
//
//   objects.componentTypes().Register<Health>();
//   objects.componentTypes().RegisterTransform<RectTransform>();

#include "engine/json/JsonUtility.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/TransformMaker.h"

#include <functional>
#include <map>
#include <type_traits>
#include <typeindex>

namespace engine {

class ComponentTypes {
public:
    struct Entry {
        // Adds a new component of the type to the object.
        std::function<Component&(GameObject&)> add;
        // Copies the fields of one component of the type to another.
        std::function<void(const Component&, Component&)> copy;
        TransformMaker makeTransform = nullptr;
    };

    template <class T>
    void Register() {
        static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>);
        static_assert(std::is_default_constructible_v<T>, "copies are default-constructed, then filled");
        byType_[std::type_index(typeid(T))] =
            Entry{[](GameObject& o) -> Component& { return o.AddComponent<T>(); }, CopyOf<T>(), nullptr};
    }

    template <class T>
    void RegisterTransform() {
        static_assert(std::is_base_of_v<Transform, T>);
        byType_[std::type_index(typeid(T))] = Entry{{}, CopyOf<T>(), &MakeTransform<T>};
    }

    // By the component's own (most derived) type; nullptr when not registered.
    const Entry* Of(const Component& component) const {
        const auto it = byType_.find(std::type_index(typeid(component)));
        return it != byType_.end() ? &it->second : nullptr;
    }

private:
    template <class T>
    static std::function<void(const Component&, Component&)> CopyOf() {
        if constexpr (json::Record<T>) {
            return [](const Component& from, Component& to) {
                json::JsonUtility::FromJsonOverwrite(json::JsonUtility::ToJson(static_cast<const T&>(from)),
                                                     static_cast<T&>(to));
            };
        } else {
            return {};
        }
    }

    std::map<std::type_index, Entry> byType_;
};

}  // namespace engine
