#pragma once
// How both pilots (the robots' and the timed scenes') steer a character through the on-screen
// stick: the heading error to a point, turning on the spot to face it, and walking a route to a
// goal. One way of walking, so that a change to it reaches both.
#include "platform/core/Math.h"

namespace zk {

class PilotControls;
class PilotRoute;
class Transform;
class World;

namespace steering {

// Full turn beyond this heading error; walking on only while roughly facing the way; corners
// nearer than this are passed.
inline constexpr float kTurnFull = 35;
inline constexpr float kWalkWithin = 50;
inline constexpr float kCorner = 0.8f;

float yawOf(const Vec3& v);
// Degrees to turn `body` to face `point` on the ground plane; 0 when standing on it.
float headingError(const Transform& body, const Vec3& point);
void face(PilotControls& controls, const Transform& body, const Vec3& point);
// One frame's walk along `route` towards `goal` (the world's navigation mesh, if any); true, and
// turned to face it, once within `stopWithin`. `speed` scales the stick's forward push.
bool walkTo(PilotControls& controls, PilotRoute& route, World& world, const Transform& body, const Vec3& goal,
            float stopWithin, float speed = 1);

} // namespace steering
} // namespace zk
