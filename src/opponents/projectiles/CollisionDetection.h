#pragma once
// Something a bullet knocks out: hit by a collider tagged "Bullet", it is gone 0.8 seconds later.
#include "platform/core/Behaviour.h"

namespace zk {

class CollisionDetection : public Behaviour {
    ZK_TYPE(CollisionDetection)

    void onCollisionEnter(const Collision& collision) override;
};

} // namespace zk
