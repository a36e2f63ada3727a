#include "platform/core/Math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace zk {

Quat quatFromEuler(const Vec3& d) {
    const Quat yaw = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    const Quat pitch = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    const Quat roll = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    return yaw * pitch * roll;
}

namespace {
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // fmod can hand back 360 - epsilon that prints as 360; keep the range half-open
    if (a >= 359.9999f) a = 0;
    return a;
}
} // namespace

Vec3 eulerFromQuat(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; the rotation is Ry * Rx * Rz, whose row 1, column 2 is -sin(pitch)
    const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // gimbal lock: fold the roll into the yaw
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {wrap360(pitch * kRad2Deg), wrap360(yaw * kRad2Deg), wrap360(roll * kRad2Deg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    Vec3 u = up;
    if (std::fabs(glm::dot(glm::normalize(u), f)) > 0.9999f) u = std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    const Vec3 r = glm::normalize(glm::cross(u, f));
    const Vec3 realUp = glm::cross(f, r);
    glm::mat3 m(r, realUp, f); // columns: images of +X, +Y, +Z
    return glm::normalize(glm::quat_cast(m));
}

float deltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

} // namespace zk
