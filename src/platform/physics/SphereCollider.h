#pragma once
// A sphere around `center`; the radius scales with the largest axis of the object's scale.
#include "platform/physics/Collider.h"

namespace zk {

class SphereCollider final : public Collider {
    ZK_TYPE(SphereCollider)
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    static void describe(TypeBuilder<SphereCollider>& t);
};

} // namespace zk
