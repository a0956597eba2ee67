// Scalar helpers shared by game code: clamping, interpolation, ping-pong, and the two rounding
// modes the rules need (halves away from zero, halves to even). All are pure functions.
#pragma once

#include <cmath>
#include <limits>

namespace vexa::host::Mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// The smallest positive float: "differs by more than the smallest positive float" tests use it.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
float Repeat(float t, float length);
// Moves t back and forth between 0 and length.
float PingPong(float t, float length);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
bool Approximately(float a, float b);
int RoundHalfAwayFromZero(float v);
int RoundHalfToEven(float v);
inline int TruncToInt(float v) { return static_cast<int>(v); }

}  // namespace vexa::host::Mathf
