#pragma once
// The links between Box2D and the engine's types: vectors, and the collider
// each fixture belongs to (kept in the fixture's user data).

#include "engine/math/Vector2.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

namespace engine {

class Collider2D;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

}  // namespace engine
