/*
 * Holds the vector operations that need a square root, trigonometry or clamping from Mathf.
 * Lengths are compared as squares where possible, and the root is taken only once a division by
 * the length is needed. SmoothDamp is the one operation that carries state between calls, through
 * the caller's currentVelocity.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"
#include "engine/math/NormalizedOrZero.h"

namespace engine {

float Vector2::magnitude() const { return Mathf::Sqrt(x * x + y * y); }

Vector2 Vector2::normalized() const { return NormalizedOrZero(*this); }

void Vector2::Normalize() { *this = NormalizedOrZero(*this); }

float Vector2::Distance(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return Mathf::Sqrt(dx * dx + dy * dy);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    // One root of the product replaces two separate lengths. From (1, 0) to (1, 1) it is about
    // 1.414, so the cosine is about 0.707 and the angle 45 degrees.
    const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    const float unsignedAngle = Angle(from, to);
    // From (1, 0) to (0, -1) the cross product is -1, which gives -90. Opposite vectors have a
    // cross product of 0 and give +180.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return unsignedAngle * sign;
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const float toX = target.x - current.x;
    const float toY = target.y - current.y;
    const float sqDist = toX * toX + toY * toY;
    // The zero test keeps the division below from being 0/0. The sign test is needed because
    // squaring hides the sign: a negative step must not count as reaching the target, it moves
    // away from it.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    const float dist = Mathf::Sqrt(sqDist);
    return {current.x + toX / dist * maxDistanceDelta, current.y + toY / dist * maxDistanceDelta};
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    const float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) {
        const float mag = Mathf::Sqrt(sqrMag);
        const float nx = vector.x / mag;
        const float ny = vector.y / mag;
        return {nx * maxLength, ny * maxLength};
    }
    return vector;
}

Vector2 Vector2::Min(Vector2 lhs, Vector2 rhs) { return {Mathf::Min(lhs.x, rhs.x), Mathf::Min(lhs.y, rhs.y)}; }

Vector2 Vector2::Max(Vector2 lhs, Vector2 rhs) { return {Mathf::Max(lhs.x, rhs.x), Mathf::Max(lhs.y, rhs.y)}; }

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp: at x = 1 it gives 1 / 2.715, about 0.3683 against
    // 0.3679. A zero deltaTime gives 1, so nothing decays.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float changeX = current.x - target.x;
    float changeY = current.y - target.y;
    const Vector2 originalTo = target;

    // Limits speed by limiting the distance the spring sees: maxSpeed 10 with smoothTime 0.5 caps
    // it at 5. The target is then pulled in to match the shortened change, which is why originalTo
    // was saved.
    const float maxChange = maxSpeed * smoothTime;
    const float maxChangeSq = maxChange * maxChange;
    const float sqDist = changeX * changeX + changeY * changeY;
    if (sqDist > maxChangeSq) {
        const float mag = Mathf::Sqrt(sqDist);
        changeX = changeX / mag * maxChange;
        changeY = changeY / mag * maxChange;
    }
    target.x = current.x - changeX;
    target.y = current.y - changeY;

    // Both temps must be taken from the old velocity, before the next lines overwrite it; the
    // output positions use them too.
    const float tempX = (currentVelocity.x + omega * changeX) * deltaTime;
    const float tempY = (currentVelocity.y + omega * changeY) * deltaTime;
    currentVelocity.x = (currentVelocity.x - omega * tempX) * exp;
    currentVelocity.y = (currentVelocity.y - omega * tempY) * exp;
    float outputX = target.x + (changeX + tempX) * exp;
    float outputY = target.y + (changeY + tempY) * exp;

    // Never pass the target: stop on it once the output lies beyond it.
    const float origMinusCurrentX = originalTo.x - current.x;
    const float origMinusCurrentY = originalTo.y - current.y;
    const float outMinusOrigX = outputX - originalTo.x;
    const float outMinusOrigY = outputY - originalTo.y;
    // The dot product is positive when the output lies past the real target along the direction of
    // travel: going from 0 to 10 with output 10.5 gives 10 * 0.5. Velocity is cleared so the next
    // call doesn't start by carrying on past it.
    if (origMinusCurrentX * outMinusOrigX + origMinusCurrentY * outMinusOrigY > 0.0f) {
        outputX = originalTo.x;
        outputY = originalTo.y;
        currentVelocity = zero;
    }
    return {outputX, outputY};
}

}  // namespace engine
