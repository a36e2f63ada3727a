/*
 * Forwards static scene queries and settings to the PhysicsWorld system of the current World. It
 * keeps no state: each call looks the system up afresh, so a change of World takes effect at the
 * next call. Pointer picking runs in a chain, from pointerDownHit through raycastFromScreen to
 * raycast.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Camera.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"

namespace zk {

PhysicsWorld* Physics::world() {
    World* w = World::current();
    return w ? w->system<PhysicsWorld>() : nullptr;
}

bool Physics::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask, bool hitTriggers) {
    PhysicsWorld* p = world();
    // With no physics world `hit` is left as the caller passed it, so read it only after a true
    // result.
    return p && p->raycast(ray, maxDistance, hit, layerMask, hitTriggers);
}

bool Physics::raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    RaycastHit hit;
    return raycast(ray, maxDistance, hit, layerMask, hitTriggers);
}

bool Physics::raycastFixed(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask) {
    PhysicsWorld* p = world();
    return p && p->raycastFixed(ray, maxDistance, hit, layerMask);
}

int Physics::raycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& out, int layerMask,
                        bool hitTriggers) {
    // Cleared before the lookup, so that without a physics world the caller gets an empty list and
    // not the hits of an earlier call.
    out.clear();
    PhysicsWorld* p = world();
    return p ? p->raycastAll(ray, maxDistance, out, layerMask, hitTriggers) : 0;
}

bool Physics::raycastFromScreen(const Camera& camera, const Vec2& pixel, RaycastHit& hit, float maxDistance,
                                int layerMask, bool hitTriggers) {
    return raycast(camera.screenPointToRay(pixel), maxDistance, hit, layerMask, hitTriggers);
}

bool Physics::pointerDownHit(const Camera& camera, RaycastHit& hit, int layerMask) {
    Vec2 at;
    // The mouse wins when both went down; the count is checked before touch(0) is read, and later
    // fingers are ignored.
    if (Input::getMouseButtonDown(0)) at = Input::mousePosition();
    else if (Input::touchCount() > 0 && Input::touch(0).phase == TouchPhase::Began) at = Input::touch(0).position;
    else return false;
    return raycastFromScreen(camera, at, hit, Infinity, layerMask, true);
}

int Physics::overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                           bool hitTriggers) {
    out.clear();
    PhysicsWorld* p = world();
    return p ? p->overlapSphere(center, radius, out, layerMask, hitTriggers) : 0;
}

Vec3 Physics::gravity() {
    PhysicsWorld* p = world();
    return p ? p->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::setGravity(const Vec3& g) {
    // Without a physics world the value is dropped, not kept for a later one: after setting (0,
    // -20, 0), gravity() still gives (0, -9.81, 0).
    if (PhysicsWorld* p = world()) p->setGravity(g);
}

void Physics::syncTransforms() {
    if (PhysicsWorld* p = world()) p->syncTransforms();
}

} // namespace zk
