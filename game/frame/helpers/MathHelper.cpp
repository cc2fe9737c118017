/*
 * Small stateless helpers for angles, rotation speed, integer ranges and circle centres.
 */
#include "game/frame/helpers/MathHelper.h"

#include "engine/math/Mathf.h"
#include "game/frame/helpers/IntegerBlend.h"
#include "game/frame/helpers/ReliableRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vornak::Helpers {

float MathHelper::GetRandomDegAngle() { return static_cast<float>(ReliableRandom::Next(0, 360)); }

// Angle 0 points up and angles grow counterclockwise: 90 gives (-1, 0).
engine::Vector2 MathHelper::AngleDegToAmbitDirection(float ambitAngleDeg) {
    const float a = ambitAngleDeg * engine::Mathf::Deg2Rad;
    return {-engine::Mathf::Sin(a), engine::Mathf::Cos(a)};
}

float MathHelper::DirectionToAmbitAngle(engine::Vector2 direction) {
    return engine::Vector2::SignedAngle(engine::Vector2::up, direction);
}

float MathHelper::SmoothRotationSpeedDeg(float maxRotationSpeedDeg, float deltaAngle, float smooth) {
    // Speed falls off near the target: with smooth 0.5, an angle of 22.5 gives half speed and 45
    // or more gives full speed. A smooth of zero or less means full speed and avoids dividing by
    // zero.
    const float factor = smooth <= 0.0f ? 1.0f : engine::Mathf::Clamp01(std::fabs(deltaAngle) / (smooth * 90.0f));
    return engine::Mathf::Sign(deltaAngle) * maxRotationSpeedDeg * factor;
}

double MathHelper::Min(std::span<const double> values) {
    // An empty span gives infinity.
    double smallest = std::numeric_limits<double>::infinity();
    for (const double value : values) smallest = std::min(smallest, value);
    return smallest;
}

int MathHelper::Clamp(int value, int min, int max) { return value < min ? min : std::min(value, max); }

// IntegerBlend takes t as given, so it is clamped here to keep the result between a and b.
int MathHelper::IntLerp(int a, int b, float t) { return IntegerBlend(a, b, engine::Mathf::Clamp01(t)); }

// Intersects the perpendicular bisectors of ab and bc, using the slopes of both lines: (0, 0), (1,
// 1) and (2, 0) give (1, 0).
engine::Vector2 MathHelper::GetCenterOfPoints(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c) {
    const float mAB = (b.y - a.y) / (b.x - a.x);
    const float mBC = (c.y - b.y) / (c.x - b.x);
    const float x = (mAB * mBC * (a.y - c.y) + mBC * (a.x + b.x) - mAB * (b.x + c.x)) / (2.0f * (mBC - mAB));
    const float y = (a.y + b.y) / 2.0f - (x - (a.x + b.x) / 2.0f) / mAB;
    return {x, y};
}

}  // namespace Vornak::Helpers
