#include "engine/math/Quaternion.h"

#include <cmath>
#include <numbers>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

Quaternion AboutAxis(float degrees, int axis) {
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = Mathf::Sin(half);
    const float c = Mathf::Cos(half);
    return {axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f, c};
}

// An angle in degrees wrapped into 0..360.
float Wrap360(float degrees) {
    if (degrees < 0.0f) degrees += 360.0f;
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    return AboutAxis(yDegrees, 1) * AboutAxis(xDegrees, 0) * AboutAxis(zDegrees, 2);
}

Vector3 Quaternion::eulerAngles() const {
    // Read back from the rotation matrix of y * x * z, in double: near x = ±90
    // degrees the float form loses half its digits.
    const double qx = x;
    const double qy = y;
    const double qz = z;
    const double qw = w;
    const double sinX = 2.0 * (qw * qx - qy * qz);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double cosX = std::hypot(m10, m11);
    const double ex = std::atan2(sinX, cosX);
    double ey = 0.0;
    double ez = 0.0;
    if (cosX > 1e-6) {
        ey = std::atan2(2.0 * (qw * qy + qx * qz), 1.0 - 2.0 * (qx * qx + qy * qy));
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis; put
        // it all into y.
        ey = std::atan2(2.0 * (qw * qy - qx * qz), 1.0 - 2.0 * (qy * qy + qz * qz));
    }
    const double toDegrees = 180.0 / std::numbers::pi;
    return {Wrap360(static_cast<float>(ex * toDegrees)), Wrap360(static_cast<float>(ey * toDegrees)),
            Wrap360(static_cast<float>(ez * toDegrees))};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : Mathf::Acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
    const float sqrNorm = Dot(rotation, rotation);
    if (sqrNorm <= 0.0f) return identity;
    return {-rotation.x / sqrNorm, -rotation.y / sqrNorm, -rotation.z / sqrNorm, rotation.w / sqrNorm};
}

}  // namespace engine
