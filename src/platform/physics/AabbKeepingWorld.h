#pragma once
// Internal to src/platform/physics (see PhysicsWorldImpl.h).
#include <btBulletDynamicsCommon.h>

namespace zk {

// Bullet's dynamics world, but a step works out again only the boxes of objects that may have
// moved: rigid bodies (the integration moves them behind Bullet's back) and collision objects
// whose pose or shape was set since their box was last worked out. Bullet would redo every awake
// object's box each step, which in a battle is thousands of gunners' colliders whose boxes sync
// has just worked out, and thousands standing where they stood.
class AabbKeepingWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The box of `o` from its pose now, noted as such.
    void refreshAabb(btCollisionObject* o) {
        o->setUserIndex3(o->getUpdateRevisionInternal());
        updateSingleAabb(o);
    }

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
            // Setting the pose or the shape moves the revision on; a collision object that is not
            // a rigid body moves no other way. A new one's revision is never the -1 it starts with.
            if (o->getInternalType() != btCollisionObject::CO_RIGID_BODY) {
                if (o->getUserIndex3() == o->getUpdateRevisionInternal()) continue;
                o->setUserIndex3(o->getUpdateRevisionInternal());
            }
            updateSingleAabb(o);
        }
    }
};

} // namespace zk
