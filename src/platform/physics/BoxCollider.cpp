/*
 * Keeps a box's center and size, describes both as fields on top of Collider's, and calls
 * changed() after each setter's write, even for an equal value.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(BoxCollider, "BoxCollider")

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>();
    t.field("center", &BoxCollider::center_);
    t.field("size", &BoxCollider::size_);
}

void BoxCollider::setCenter(const Vec3& center) {
    center_ = center;
    changed();
}

void BoxCollider::setSize(const Vec3& size) {
    size_ = size;
    changed();
}

} // namespace zk
