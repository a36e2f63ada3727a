#include "platform/physics/CapsuleCollider.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(CapsuleCollider, "CapsuleCollider")

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>();
    t.field("center", &CapsuleCollider::center);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
}

} // namespace zk
