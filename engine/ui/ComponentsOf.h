#pragma once
// Visits the components of an object that are a T, in component order,
// without the vector GetComponents<T> makes: the UI's per-frame walks and
// hit tests allocate nothing.

#include "engine/object/GameObject.h"

#include <type_traits>

namespace engine {

// `visit(T&)`, or `visit(T&, Component&)` (the same component, for an
// interface T), for each; it answers false to stop.
template <class T, class F>
void ForEachComponentOf(const GameObject& object, F visit) {
    for (int i = 0; i < object.componentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        T* t = TypeRecordOf(c).As<T>(c);
        if (t == nullptr) continue;
        if constexpr (std::is_invocable_v<F&, T&, Component&>) {
            if (!visit(*t, c)) return;
        } else {
            if (!visit(*t)) return;
        }
    }
}

}  // namespace engine
