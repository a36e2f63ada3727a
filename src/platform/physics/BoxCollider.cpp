#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(BoxCollider, "BoxCollider")

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>();
    t.field("center", &BoxCollider::center);
    t.field("size", &BoxCollider::size);
}

} // namespace zk
