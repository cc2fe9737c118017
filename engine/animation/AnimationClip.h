#pragma once
// A clip of an animator graph: curves over its length on properties of the
// animated object or of a child found by path, sprite swaps, and events.
//
// A curve names its target by `path` (child names below the animated object,
// "" for itself), an optional component `type` and a `property`:
//   localPosition.x|y|z, localScale.x|y|z, localRotation.z (degrees),
//   active (on above 0.5), or, with a type, a property that type registered
//   (AnimationRegistry; "alpha", fields of its field table, ...).
// Sprite swaps set a text-valued property ("sprite") of a registered type.
// Events call a named operation of a component of the animated object at a
// time, or at the end of the clip.

#include "engine/math/AnimationCurve.h"

#include <string>
#include <vector>

namespace engine {

struct ClipCurve {
    std::string path;
    std::string type;
    std::string property;
    AnimationCurve curve;
};

struct SpriteKey {
    float time = 0.0f;
    std::string sprite;
};

struct ClipSpriteTrack {
    std::string path;
    std::string type;
    std::string property;
    std::vector<SpriteKey> keys;  // by time
    // The sprite of the last key at or before `time` (the first before it).
    const std::string& At(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    bool atEnd = false;
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipSpriteTrack> sprites;
    std::vector<AnimationEvent> events;
};

}  // namespace engine
