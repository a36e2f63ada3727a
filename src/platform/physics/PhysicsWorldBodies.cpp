// Rigid bodies: their Bullet bodies, built from the solid colliders below them (one shape, or a
// compound of several), with mass, damping, freezes, filters and gravity from the Rigidbody.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/physics/VehicleBody.h"

namespace zk {

void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
    auto b = std::make_unique<BodySlot>();
    b->rb = &rb;
    b->depth = depthOf(rb.transform());
    rb.physics_ = &self;
    rb.slot_ = b.get();
    // Keep parents first, so that pulling a parent's pose never undoes a child's.
    auto at = std::upper_bound(bodies.begin(), bodies.end(), b->depth,
                               [](int d, const std::unique_ptr<BodySlot>& o) { return d < o->depth; });
    bodies.insert(at, std::move(b));
    // Colliders below it that joined as fixed (or rode another body) move over to it.
    std::vector<Collider*> below;
    rb.gameObject().getComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (c->slot_ && c->physics_ == &self) {
            c->slot_->needsLink = true;
            queue(*c->slot_);
        }
    structureDirty = true;
}

void PhysicsWorld::Impl::removeBody(BodySlot* b) {
    b->dying = true;
    if (b->vehicle) destroyVehicle(*b->vehicle);
    const std::vector<ColliderSlot*> members = b->members, riders = b->riders;
    for (ColliderSlot* s : members) {
        unlink(*s);
        s->needsLink = true;
        queue(*s);
    }
    for (ColliderSlot* s : riders) {
        unlink(*s);
        s->needsLink = true;
        queue(*s);
    }
    if (b->inWorld) leaveWorld(*b);
    b->rb->physics_ = nullptr;
    b->rb->slot_ = nullptr;
    // Found by its pointer, not by an index kept in every slot: numbering the slots again
    // after each removal would visit all of them (a battle drops bodies by the hundred).
    bodies.erase(std::find_if(bodies.begin(), bodies.end(),
                              [b](const std::unique_ptr<BodySlot>& p) { return p.get() == b; }));
    structureDirty = true;
    mobileMembers = true;
}

void PhysicsWorld::Impl::leaveWorld(BodySlot& b) {
    if (b.ghost) {
        ghosts.removeRigidBody(b.body.get());
        --ghostCount;
    } else {
        world.removeRigidBody(b.body.get());
    }
    b.inWorld = b.ghost = false;
}

void PhysicsWorld::Impl::rebuildBody(BodySlot& b) {
    if (b.inWorld) leaveWorld(b);
    btCollisionShape* shape = &placeholder;
    std::unique_ptr<btCompoundShape> compound;
    const bool solid = !b.members.empty();
    if (b.members.size() == 1 && isIdentity(b.members[0]->offset)) {
        shape = b.members[0]->shape.get();
        b.members[0]->childIndex = 0;
    } else if (solid) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
        for (std::size_t i = 0; i < b.members.size(); ++i) {
            compound->addChildShape(b.members[i]->offset, b.members[i]->shape.get());
            b.members[i]->childIndex = static_cast<int>(i);
        }
        shape = compound.get();
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        for (ColliderSlot* r : b.riders) r->object->setIgnoreCollisionCheck(b.body.get(), true);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kUserBody);
        const btTransform pose = bodyPose(b);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.lastPulled = pose;
        b.version = b.rb->transform().version();
    } else {
        b.body->setCollisionShape(shape);
    }
    b.compound = std::move(compound); // the old one goes only after the body let go of it
    b.params = paramsOf(*b.rb);
    const BodyParams& p = b.params;
    btRigidBody& body = *b.body;
    const float mass = p.kinematic ? 0.0f : std::max(p.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setDamping(bulletDamping(p.drag), bulletDamping(p.angularDrag));
    body.setLinearFactor(btVector3(p.freeze[0] ? 0 : 1, p.freeze[1] ? 0 : 1, p.freeze[2] ? 0 : 1));
    body.setAngularFactor(btVector3(p.freeze[3] ? 0 : 1, p.freeze[4] ? 0 : 1, p.freeze[5] ? 0 : 1));
    body.updateInertiaTensor();
    int group = p.kinematic ? kGroupKinematic : kGroupDynamic, mask = p.kinematic ? kMaskKinematic : kMaskDynamic;
    if (!solid) group = mask = 0; // only its riders touch anything
    // A vehicle's chassis stays with the ground its wheels cast at.
    b.ghost = !solid && !b.rb->getComponent<VehicleBody>();
    if (b.ghost) {
        ghosts.addRigidBody(&body, group, mask);
        ++ghostCount;
    } else {
        world.addRigidBody(&body, group, mask);
    }
    // Gravity after adding: the world hands its own to every body it takes in.
    if (p.useGravity && !p.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBt(gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (p.kinematic || b.vehicle) body.forceActivationState(DISABLE_DEACTIVATION);
    else {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    b.inWorld = true;
    b.shapeDirty = false;
    mobileMembers = true;
    aabbsStale = true;
}

} // namespace zk
