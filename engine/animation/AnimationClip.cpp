/*
 * Finds the sprite key in force at a given time by a scan that relies on time order.
 */
#include "engine/animation/AnimationClip.h"

namespace engine {

const std::string& ClipSpriteTrack::At(float time) const {
    static const std::string none;
    if (keys.empty()) return none;
    const std::string* current = &keys.front().sprite;
    for (const SpriteKey& key : keys) {
        if (key.time > time) break;
        current = &key.sprite;
    }
    return *current;
}

}  // namespace engine
