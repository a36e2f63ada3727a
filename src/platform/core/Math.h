#pragma once
// The engine's maths vocabulary. glm is the field's standard and header-only, so its vector and
// quaternion types are the engine's own; everything else about conventions lives here.
//
// Axes: Y up, +Z forward, +X right (left-handed, as the game data assumes). Angles in degrees.
// Euler angles apply roll (Z), then pitch (X), then yaw (Y): a yaw of +90 turns +Z into +X.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zk {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Rotation from Euler degrees (roll Z, then pitch X, then yaw Y).
Quat quatFromEuler(const Vec3& degrees);
// Euler degrees of a rotation, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
// Rotation whose forward (+Z) is `forward` and whose up leans to `up`.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Shortest signed difference between two angles, in (-180, 180].
float deltaAngle(float fromDeg, float toDeg);

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

} // namespace zk
