/*
 * Turns a goal into stick axes: the heading error sets the turn, and the distance left along the
 * route sets how hard the stick is pushed forward.
 */
#include "game/PilotSteering.h"

#include "game/PilotControls.h"
#include "game/PilotRoute.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"

#include <cmath>

namespace zk::steering {

// Yaw 0 is +z and 90 is +x, hence x before z.
float yawOf(const Vec3& v) { return std::atan2(v.x, v.z) * kRad2Deg; }

float headingError(const Transform& body, const Vec3& point) {
    const Vec3 to = point - body.position();
    if (std::hypot(to.x, to.z) < 1e-4f) return 0;
    return deltaAngle(yawOf(body.forward()), yawOf(to));
}

// Within 3 degrees the stick rests, so the body does not jitter about the heading; 7 degrees off
// gives 7 / 35 = 0.2.
void face(PilotControls& controls, const Transform& body, const Vec3& point) {
    const float err = headingError(body, point);
    controls.hold({std::abs(err) < 3 ? 0.0f : glm::clamp(err / kTurnFull, -1.0f, 1.0f), 0.0f});
}

bool walkTo(PilotControls& controls, PilotRoute& route, World& world, const Transform& body, const Vec3& goal,
            float stopWithin, float speed) {
    const NavSystem* nav = world.system<NavSystem>();
    const Vec3 at = body.position();
    route.update(nav ? &nav->navMesh() : nullptr, at, goal, Time::time());
    const float left = route.remaining(at);
    // The 0.05 lets a walk with stopWithin 0 end without hitting the goal exactly.
    if (left <= stopWithin + 0.05f) {
        face(controls, body, goal);
        return true;
    }
    const Vec3 aim = route.aim(at, kCorner);
    const float err = headingError(body, aim);
    // 60 degrees off creeps at 0.3; from 90 on it turns on the spot.
    float forward = std::abs(err) < kWalkWithin ? 1.0f : (std::abs(err) < 90 ? 0.3f : 0.0f);
    // Ease off for the last stretch so the stop is not overshot.
    forward *= glm::clamp((left - stopWithin) / 1.5f + 0.2f, 0.2f, 1.0f) * speed;
    controls.hold({glm::clamp(err / kTurnFull, -1.0f, 1.0f), forward});
    return false;
}

} // namespace zk::steering
