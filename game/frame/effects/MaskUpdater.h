#pragma once
// Keeps a sprite mask's sprite equal to an animated sprite, late in every frame.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace DravEngine::Effects {

class MaskUpdater : public engine::Component {
public:
    engine::Ref<engine::SpriteMask> spriteMask;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

protected:
    void LateUpdate() override;
};

}  // namespace DravEngine::Effects
