#pragma once
// Angle and direction conversions in the engine's 2D convention (0 degrees
// points up, +y; positive angles turn counter-clockwise), and small numeric
// helpers of the simulation.

#include "engine/math/Vector2.h"

#include <span>

namespace Vornak::Helpers {

class MathHelper {
public:
    // A whole number of degrees from 0 to 360, both included, from ReliableRandom.
    static float GetRandomDegAngle();
    // The unit vector (-sin a, cos a) of an angle in degrees.
    static engine::Vector2 AngleDegToAmbitDirection(float ambitAngleDeg);
    // The signed angle in degrees from up to `direction`: left and straight
    // down positive, right negative; 0 for the zero vector.
    static float DirectionToAmbitAngle(engine::Vector2 direction);
    // The maximum speed with the sign of deltaAngle (positive for 0), slowed
    // down linearly within smooth × 90 degrees of the target (smooth > 0).
    static float SmoothRotationSpeedDeg(float maxRotationSpeedDeg, float deltaAngle, float smooth);
    // Positive infinity for none.
    static double Min(std::span<const double> values);
    static int Clamp(int value, int min, int max);
    // a plus the share t (clamped to 0..1) of the way to b, the share
    // truncated toward zero: 100 to 103 at 0.5 gives 101, 103 to 100 gives 102.
    static int IntLerp(int a, int b, float t);
    // The centre of the circle through three points. No guard: vertical or
    // horizontal chords and collinear points give non-finite values.
    static engine::Vector2 GetCenterOfPoints(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);
};

}  // namespace Vornak::Helpers
