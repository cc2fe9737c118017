/*
 * Reports Moved for a whole subtree, parents before children, invoking the listeners directly
 * because Moved has already tested for them.
 */
#include "engine/object/ObjectChanges.h"

#include "engine/object/GameObject.h"

namespace engine {

void ObjectChanges::ReportSubtreeMoved(GameObject& object) const {
    listeners_[static_cast<std::size_t>(ObjectChange::Moved)].Invoke(object);
    const Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i) ReportSubtreeMoved(transform.GetChild(i).gameObject());
}

}  // namespace engine
