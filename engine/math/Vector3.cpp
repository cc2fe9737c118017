/*
 * Does for three components what needs roots, angles or clamping from Mathf. SignedAngle builds on
 * Angle for the size and adds only the sign, and both normalising methods share one rule for very
 * short vectors. Apart from Normalize, which overwrites its own vector, the functions here return
 * new values and keep no state.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"
#include "engine/math/NormalizedOrZero.h"

namespace engine {

float Vector3::magnitude() const { return Mathf::Sqrt(x * x + y * y + z * z); }

Vector3 Vector3::normalized() const { return NormalizedOrZero(*this); }

void Vector3::Normalize() { *this = NormalizedOrZero(*this); }

float Vector3::Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return Mathf::Sqrt(dx * dx + dy * dy + dz * dz);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Clamped because rounding may leave the cosine slightly outside -1..1, where acos gives NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float unsignedAngle = Angle(from, to);
    const float crossX = from.y * to.z - from.z * to.y;
    const float crossY = from.z * to.x - from.x * to.z;
    const float crossZ = from.x * to.y - from.y * to.x;
    // Only the side of the axis matters, not its length. From (1, 0, 0) to (0, 1, 0) the cross
    // product is (0, 0, 1): axis (0, 0, 1) gives +90 and (0, 0, -1) gives -90. A sum of 0 counts
    // as positive.
    const float sign = Mathf::Sign(axis.x * crossX + axis.y * crossY + axis.z * crossZ);
    return unsignedAngle * sign;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const float toX = target.x - current.x;
    const float toY = target.y - current.y;
    const float toZ = target.z - current.z;
    const float sqDist = toX * toX + toY * toY + toZ * toZ;
    // Returning target itself makes arrival exact, free of rounding from the step below, and
    // avoids dividing by a zero distance.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    const float dist = Mathf::Sqrt(sqDist);
    return {current.x + toX / dist * maxDistanceDelta, current.y + toY / dist * maxDistanceDelta,
            current.z + toZ / dist * maxDistanceDelta};
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    const float sqrMag = vector.sqrMagnitude();
    // A vector within the limit comes back untouched. (0, 3, 4) with maxLength 2 has 25 > 4, so it
    // is divided by 5 and scaled to (0, 1.2, 1.6).
    if (sqrMag > maxLength * maxLength) {
        const float mag = Mathf::Sqrt(sqrMag);
        const float nx = vector.x / mag;
        const float ny = vector.y / mag;
        const float nz = vector.z / mag;
        return {nx * maxLength, ny * maxLength, nz * maxLength};
    }
    return vector;
}

// Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 4) give (1, 3,
// 0).
Vector3 Vector3::Min(Vector3 lhs, Vector3 rhs) {
    return {Mathf::Min(lhs.x, rhs.x), Mathf::Min(lhs.y, rhs.y), Mathf::Min(lhs.z, rhs.z)};
}

Vector3 Vector3::Max(Vector3 lhs, Vector3 rhs) {
    return {Mathf::Max(lhs.x, rhs.x), Mathf::Max(lhs.y, rhs.y), Mathf::Max(lhs.z, rhs.z)};
}

}  // namespace engine
