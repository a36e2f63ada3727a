/*
 * Takes a collider in and out of the physics world as its component is enabled, disabled and
 * destroyed, with `physics_` telling whether it is inside, and passes field changes on only while
 * it is.
 */
#include "platform/physics/Collider.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

ZK_DEFINE_TYPE(Collider, "Collider")

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger_);
    t.field("layer", &Collider::layer_);
}

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    changed();
}

void Collider::setLayer(int layer) {
    layer_ = layer;
    changed();
}

void Collider::changed() {
    if (physics_) physics_->colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and climbs; a disabled Rigidbody does not end the
    // search, so an enabled one higher up can still be the answer.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().getComponent<Rigidbody>())
            if (rb->enabled()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    if (auto* p = world().system<PhysicsWorld>()) p->attach(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->detach(*this);
}

void Collider::onDestroy() {
    // Once onDisable has detached the collider `physics_` is null, and this does nothing.
    if (physics_) physics_->detach(*this);
}

} // namespace zk
