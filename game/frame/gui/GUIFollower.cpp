/*
 * Repositions the follower every late update, and leaves it alone when either reference is
 * missing.
 */
#include "game/frame/gui/GUIFollower.h"

#include "engine/object/Transform.h"

namespace DravEngine::GUI {

void GUIFollower::LateUpdate() {
    engine::Transform* follower = followerObject.get();
    const engine::Transform* followee = followeeObject.get();
    if (follower == nullptr || followee == nullptr) return;
    // An offset of 10 at scale 0.5 becomes 5.
    follower->SetPosition(followee->position() + offset * followee->localScale().x);
}

}  // namespace DravEngine::GUI
