#pragma once
// The value handed to a cached setter of an orientation pair.

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"

namespace DravEngine::GUI {

struct OrientationItemParam {
    std::string stringValue;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    engine::Color colorValue;
    engine::Ref<engine::Sprite> spriteValue;
    engine::Vector3 vectorValue;
    engine::Ref<engine::GameObject> sceneObjectValue;
    engine::Ref<engine::Transform> transformValue;
};

}  // namespace DravEngine::GUI
