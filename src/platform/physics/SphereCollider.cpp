/*
 * Lists the sphere's settings after Collider's own, and stores each new value before calling
 * changed(), so that whatever reacts to the call finds it in place.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(SphereCollider, "SphereCollider")

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>();
    t.field("center", &SphereCollider::center_);
    t.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setCenter(const Vec3& center) {
    center_ = center;
    changed();
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    changed();
}

} // namespace zk
