#pragma once
// A capsule around `center` along a local axis (direction 0 X, 1 Y, 2 Z). `height` is the whole
// length, caps included; a height under twice the radius makes a sphere. The radius scales with
// the larger of the other two axes' scale.
#include "platform/physics/Collider.h"

namespace zk {

class CapsuleCollider final : public Collider {
    ZK_TYPE(CapsuleCollider)
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    static void describe(TypeBuilder<CapsuleCollider>& t);
};

} // namespace zk
