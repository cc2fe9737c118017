#pragma once
// What the engine's own services (physics, culling, UI layout) hear about
// changes of scene objects, apart from the user's Transform::hasChanged:
//
//   Moved        its world position, rotation or scale may have changed: its
//                own local values, an ancestor's, or its parent (reported for
//                the object and then each descendant, depth first)
//   Reparented   it was put under another parent (or to the root); Moved follows
//   Children     its children were added, removed or reordered
//   Layer, Tag   a new value
//   Activity     activeInHierarchy turned (for each object whose value turned)
//
// Reports are made at once, on the main thread. A kind nobody listens to
// costs one test, and the walk over descendants happens only when Moved has
// listeners. Listeners read; they do not change the hierarchy.

#include "base/Event.h"

#include <array>
#include <cstdint>

namespace engine {

class GameObject;

enum class ObjectChange : std::uint8_t { Moved, Reparented, Children, Layer, Tag, Activity };
inline constexpr int kObjectChangeCount = 6;

class ObjectChanges {
public:
    using Listeners = base::Event<GameObject&>;

    Listeners& on(ObjectChange kind) { return listeners_[static_cast<std::size_t>(kind)]; }
    bool listened(ObjectChange kind) const { return !listeners_[static_cast<std::size_t>(kind)].Empty(); }

    // The engine's side.
    void Report(ObjectChange kind, GameObject& object) const {
        if (listened(kind)) listeners_[static_cast<std::size_t>(kind)].Invoke(object);
    }
    // Moved for the object and its descendants.
    void Moved(GameObject& object) const {
        if (listened(ObjectChange::Moved)) ReportSubtreeMoved(object);
    }

private:
    void ReportSubtreeMoved(GameObject& object) const;

    std::array<Listeners, kObjectChangeCount> listeners_;
};

}  // namespace engine
