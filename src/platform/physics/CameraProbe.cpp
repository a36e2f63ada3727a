#include "platform/physics/CameraProbe.h"

#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace zk {

float CameraProbe::freeDistance(const Vec3& pivot, const Vec3& wanted) const {
    const Vec3 along = wanted - pivot;
    const float length = glm::length(along);
    if (!(length > 1e-4f)) return length;
    const Vec3 dir = along / length;
    // Two directions square to the line, for the corners of the camera's near plane.
    const Vec3 helper = std::fabs(dir.y) < 0.95f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 side = glm::normalize(glm::cross(helper, dir)) * radius;
    const Vec3 up = glm::normalize(glm::cross(dir, side)) * radius;
    const Vec3 offsets[] = {Vec3(0), side + up, side - up, -side + up, -side - up};
    // The rays reach `radius` past the place, so the gap before a wall is kept there too.
    float free = length;
    RaycastHit hit;
    for (const Vec3& o : offsets)
        if (Physics::raycastFixed(Ray{pivot + o, dir}, length + radius, hit))
            free = std::min(free, std::max(0.0f, hit.distance - radius));
    return free;
}

Vec3 CameraProbe::place(const Vec3& pivot, const Vec3& wanted, float dt) {
    const Vec3 along = wanted - pivot;
    const float length = glm::length(along);
    const float free = freeDistance(pivot, wanted);
    const float allowed = std::max(std::min(free, length), std::min(minDistance, length));
    // In at once; back out at returnSpeed.
    out_ = allowed < out_ ? allowed : std::min(allowed, out_ + returnSpeed * std::max(dt, 0.0f));
    pulledIn_ = out_ < length - 1e-4f;
    if (!pulledIn_) {
        out_ = std::numeric_limits<float>::infinity();
        return wanted;
    }
    return pivot + along * (out_ / length);
}

} // namespace zk
