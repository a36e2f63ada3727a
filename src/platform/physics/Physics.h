#pragma once
// Scene queries for game code: ray casts, overlaps and gravity of the physics world of the
// running World (World::current()). Without a PhysicsWorld they find nothing.
//
// Queries see the physics world as of its last step, plus colliders that joined since and
// objects that scripts moved in an earlier frame (the world syncs moved transforms once a frame,
// at its first query, and before each step); syncTransforms() makes it see moves made this frame.
// Rays that start inside a convex collider do not hit it; triggers are skipped unless asked for.
#include "platform/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace zk {

class Camera;
class Collider;
class PhysicsWorld;

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The physics world of the running World, or nullptr.
    static PhysicsWorld* world();

    // The first hit within maxDistance.
    static bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                        bool hitTriggers = false);
    static bool raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        bool hitTriggers = false);
    // The first hit on what never moves: colliders without a body that no script has moved (the
    // ground, walls, buildings); triggers never. What a camera must not go into.
    static bool raycastFixed(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask = DefaultRaycastLayers);
    // Every collider the ray enters within maxDistance, nearest first, into `out` (cleared first;
    // no allocation once it has grown). Returns the count.
    static int raycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& out,
                          int layerMask = DefaultRaycastLayers, bool hitTriggers = false);
    // The ray from the camera through a screen point (pixels, origin bottom left).
    static bool raycastFromScreen(const Camera& camera, const Vec2& pixel, RaycastHit& hit,
                                  float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                  bool hitTriggers = false);
    // What the primary pointer went down on this frame (mouse button 0, or the first touch as it
    // begins): the ray from the camera through it, of unlimited length, triggers included (3D
    // buttons are usually triggers). False when the pointer did not go down or met nothing.
    static bool pointerDownHit(const Camera& camera, RaycastHit& hit, int layerMask = DefaultRaycastLayers);
    // Colliders overlapping the sphere, into `out` (cleared first). Returns the count.
    static int overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask = AllLayers,
                             bool hitTriggers = false);

    // Units/s²; (0, -9.81, 0) unless set.
    static Vec3 gravity();
    static void setGravity(const Vec3& g);
    // Pushes every moved transform and changed collider or body field into the physics world now.
    static void syncTransforms();
};

} // namespace zk
