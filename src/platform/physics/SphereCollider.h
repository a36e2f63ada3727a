#pragma once
// A sphere around `center`; the radius scales with the largest axis of the object's scale.
#include "platform/physics/Collider.h"

namespace zk {

class SphereCollider final : public Collider {
    ZK_TYPE(SphereCollider)
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);

    static void describe(TypeBuilder<SphereCollider>& t);

private:
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

} // namespace zk
