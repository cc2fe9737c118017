#pragma once
// Keeps one element at another's position plus an offset scaled by the
// followee's local x scale, late in each frame.

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace DravEngine::GUI {

class GUIFollower : public engine::Component {
public:
    engine::Ref<engine::Transform> followerObject;
    engine::Ref<engine::Transform> followeeObject;
    engine::Vector3 offset;

protected:
    void LateUpdate() override;
};

}  // namespace DravEngine::GUI
