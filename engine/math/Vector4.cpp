/*
 * Holds the Vector4 functions that need Mathf or NormalizedOrZero, so the header does without
 * both; both normalizing forms share one helper and agree.
 */
#include "engine/math/Vector4.h"

#include "engine/math/Mathf.h"
#include "engine/math/NormalizedOrZero.h"

namespace engine {

float Vector4::magnitude() const { return Mathf::Sqrt(Dot(*this, *this)); }

Vector4 Vector4::normalized() const { return NormalizedOrZero(*this); }

void Vector4::Normalize() { *this = NormalizedOrZero(*this); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

}  // namespace engine
