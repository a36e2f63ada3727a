/*
 * Publishes the capsule's fields together with the base collider's, and gives setters that store a
 * value unchecked (sign and range are dealt with where the shape is built) and only then call
 * changed(), which announces a field already in place.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(CapsuleCollider, "CapsuleCollider")

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>();
    t.field("center", &CapsuleCollider::center_);
    t.field("radius", &CapsuleCollider::radius_);
    t.field("height", &CapsuleCollider::height_);
    t.field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setCenter(const Vec3& center) {
    center_ = center;
    changed();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    changed();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    changed();
}

void CapsuleCollider::setDirection(int direction) {
    direction_ = direction;
    changed();
}

} // namespace zk
