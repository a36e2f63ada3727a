#pragma once
// A collider gives its object a shape in the physics world. Box, sphere and capsule colliders are
// convex and may ride a Rigidbody on the same object or a parent; MeshCollider is fixed triangle
// geometry (the city). Sizes follow the object's lossy scale.
//
// A collider is in the physics world from onEnable to onDisable: a disabled collider, one on an
// inactive object and a destroyed one are not there, are not hit by queries and raise no events
// (a trigger it was inside gets no exit, as in the usual engines). Field changes made after
// enabling (through the setters, which tell the physics world) are picked up before the next step
// and by the first query of the next frame; Physics::syncTransforms() makes queries see them at once.
//
// A trigger (isTrigger) is not solid: instead of colliding it reports onTriggerEnter and
// onTriggerExit with every non-trigger collider it overlaps, provided one of the two can move (it
// has a Rigidbody, or it is a collider without one that a script has moved). Two triggers do not
// report each other; two fixed colliders never do.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zk {

template <class T> class TypeBuilder;
class PhysicsWorld;
class Rigidbody;
struct ColliderSlot;

class Collider : public Component {
    ZK_TYPE(Collider)
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // 0..31; 0 is "Default", 2 "Ignore Raycast" (skipped by Physics::DefaultRaycastLayers).
    int layer() const { return layer_; }
    void setLayer(int layer);

    static void describe(TypeBuilder<Collider>& t);

    // The Rigidbody this collider moves with: on its object or the nearest parent that has one.
    Rigidbody* attachedRigidbody() const;
    // The physics world this collider is in, or nullptr while it is out of it.
    PhysicsWorld* physicsWorld() const { return physics_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    Collider() = default;
    // Every setter calls this once it has changed a field: the physics world looks again.
    void changed();

private:
    bool isTrigger_ = false;
    int layer_ = 0;
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    ColliderSlot* slot_ = nullptr;
};

} // namespace zk
