#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(SphereCollider, "SphereCollider")

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>();
    t.field("center", &SphereCollider::center);
    t.field("radius", &SphereCollider::radius);
}

} // namespace zk
