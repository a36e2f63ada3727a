#pragma once
// The physics world: Bullet's discrete dynamics world behind our colliders and bodies, stepped by
// the World once per fixed step of scaled time (1/50 s; none at time scale 0).
//
// A step: push what scripts moved into Bullet (transforms whose version moved on since the last
// sync: fixed and kinematic colliders, teleported bodies), apply gathered forces and vehicle
// controls, step, write dynamic bodies' poses into their Transforms, then deliver the trigger and
// collision events the step produced (never from inside Bullet). Events go to every enabled
// Behaviour on the collider's object, and on its Rigidbody's object when that is a parent, through
// World::guarded; in each step exits come first, then enters, then collisions, in a fixed order.
//
// Components find the system with world().system<PhysicsWorld>() when they enable, so add it to
// the World before the scene's objects are created. It is owned by whoever made it; destroyed
// before its World, it leaves it and its components fall out of physics.
#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zk {

class World;
class Collider;
class Rigidbody;
class VehicleBody;

class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    // Adds itself to `world`.
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void fixedStep(World& world, float dt) override;
    void onSceneCleared(World& world) override;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // See Physics.h; masks are layer bits.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask, bool hitTriggers);
    int raycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& out, int layerMask, bool hitTriggers);
    bool raycastFixed(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask);
    int overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask, bool hitTriggers);
    void syncTransforms();

    // Fixed geometry for the navigation mesh: every enabled non-trigger collider without a
    // body (kinematic bodies are characters and vehicles), in world space. Boxes give 12 triangles, spheres and
    // capsules their bounding boxes, meshes their own triangles. Appends to the vectors; triangle indices point into
    // `vertices`, and each triangle's normal cross(v1 - v0, v2 - v0) faces outwards (up for floors).
    // With `solids`, each of those boxes is also appended as the matrix that moves the cube from
    // -1 to 1 onto it: what is inside them (a meshed building's hollow) is no floor.
    void collectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles,
                               std::vector<Mat4>* solids = nullptr) const;

    // For tests and tools.
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    std::uint64_t stepCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class VehicleBody;
    struct Impl;

    void attach(Collider& c);
    void detach(Collider& c);
    void colliderChanged(Collider& c);
    void attach(Rigidbody& rb);
    void detach(Rigidbody& rb);
    void attach(VehicleBody& v);
    void detach(VehicleBody& v);

    std::unique_ptr<Impl> impl_;
};

} // namespace zk
