/*
 * Compares both sprites after the frame's updates and writes only on a difference.
 */
#include "game/frame/effects/MaskUpdater.h"

namespace DravEngine::Effects {

void MaskUpdater::LateUpdate() {
    if (spriteRenderer->sprite() != spriteMask->sprite()) spriteMask->SetSprite(spriteRenderer->sprite());
}

}  // namespace DravEngine::Effects
