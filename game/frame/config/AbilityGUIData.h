#pragma once
// How one ability or ability upgrade is shown: the rows of the ability table
// of the configuration object.

#include "base/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "game/frame/config/ShareType.h"
#include "game/frame/config/SpriteReference.h"
#include "game/frame/events/AbilityTuple.h"
#include "protocol/config/SkinID.h"
#include "protocol/config/VocabularyNames.h"

#include <cstdint>
#include <string>

namespace Vornak::GUI {

VORNAK_FIELDS(AbilityTuple, id, upgradeId)

struct AbilityGUIData {
    std::string name;
    AbilityTuple id;
    std::string description;
    engine::Ref<engine::Sprite> abilityImage;
    engine::Color abilityColor;
    Config::ShareType shareType = Config::ShareType::none;
    // -1 for the ability itself, else the upgrade's place among the ability's upgrades.
    std::int32_t upgradeIndex = 0;
};
VORNAK_FIELDS(AbilityGUIData, name, id, description, abilityImage, abilityColor, shareType, upgradeIndex)

}  // namespace Vornak::GUI

namespace Vornak::Effects {

struct SkinColorData {
    Common::Config::SkinColorID skinColorID = Common::Config::SkinColorID::white;
    engine::Color color;
};
VORNAK_FIELDS(SkinColorData, skinColorID, color)

}  // namespace Vornak::Effects
