/*
 * Runs the fixed physics step and handles the start and teardown of the world's state, leaving the
 * slot work itself to Impl. Components come in through attach and detach, which check the
 * component's back pointers before handing it on. A step syncs changes into Bullet, steps the main
 * world and, when it holds bodies, the ghost world, then pulls poses back and only then delivers
 * the gathered events. Clearing the scene and destroying the world share one teardown, dropAll.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/VehicleBody.h"

namespace zk {

// --- the world's state (PhysicsWorldImpl.h lists the files by concern) -------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& s) : self(s) {
    world.setGravity(toBt(gravity));
    ghosts.setGravity(toBt(gravity));
    // Fixed objects keep their boxes; moved ones are refreshed where they move.
    world.setForceUpdateAllAabbs(false);
    dispatcher.setNearCallback(&Impl::nearCallback);
}

PhysicsWorld::Impl::~Impl() { dropAll(); }

// Bullet's worlds hold raw pointers, so vehicle actions, objects and bodies are taken out before
// the vectors that own them are cleared. The components' back pointers are nulled as well, so a
// later detach finds nothing to do.
void PhysicsWorld::Impl::dropAll() {
    ++generation;
    for (auto& v : vehicles)
        if (v->vehicle) world.removeAction(v->vehicle.get());
    for (auto& c : colliders)
        if (c->object) world.removeCollisionObject(c->object.get());
    for (auto& b : bodies)
        if (b->inWorld) leaveWorld(*b);
    for (auto& c : colliders) {
        if (c->watching) c->transform->unwatch();
        c->collider->physics_ = nullptr;
        c->collider->slot_ = nullptr;
    }
    polled.clear();
    pending.clear();
    for (auto& b : bodies) {
        b->rb->physics_ = nullptr;
        b->rb->slot_ = nullptr;
    }
    for (auto& v : vehicles) {
        v->vb->physics_ = nullptr;
        v->vb->slot_ = nullptr;
        v->vb->wheels_.clear();
    }
    // Users go before what they use: a btRaycastVehicle refers to its chassis body, and a body may
    // use a collider's shape directly.
    vehicles.clear();
    bodies.clear();
    colliders.clear();
    triggers.clear();
    touching.clear();
    events.clear();
    collisions.clear();
    staticIndex.clear();
    mobileIndex.clear();
    rebuildStatic = mobileMembers = structureDirty = true;
}

// --- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::PhysicsWorld(World& world) : PhysicsWorld() { world.addSystem(this); }

PhysicsWorld::~PhysicsWorld() = default;

// A component that already belongs to a physics world stays there, so attaching twice makes no
// second slot.
void PhysicsWorld::attach(Collider& c) {
    if (!c.physics_) impl_->addCollider(c);
}
void PhysicsWorld::detach(Collider& c) {
    if (c.physics_ == this && c.slot_) impl_->removeCollider(c.slot_);
}
void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.physics_ == this && c.slot_) impl_->queue(*c.slot_);
}
void PhysicsWorld::attach(Rigidbody& rb) {
    if (!rb.physics_) impl_->addBody(rb);
}
void PhysicsWorld::detach(Rigidbody& rb) {
    if (rb.physics_ == this && rb.slot_) impl_->removeBody(rb.slot_);
}
void PhysicsWorld::attach(VehicleBody& v) {
    if (!v.physics_) impl_->addVehicle(v);
}
void PhysicsWorld::detach(VehicleBody& v) {
    if (v.physics_ == this && v.slot_) impl_->removeVehicle(v.slot_);
}

void PhysicsWorld::fixedStep(World& world, float dt) {
    Impl& m = *impl_;
    m.sync(true);
    for (auto& v : m.vehicles) m.driveVehicle(*v);
    // With zero substeps allowed, Bullet takes one step of exactly dt instead of saving up time
    // and interpolating poses.
    m.world.stepSimulation(dt, 0, dt);
    if (m.ghostCount > 0) m.ghosts.stepSimulation(dt, 0, dt);
    ++m.steps;
    m.pull();
    m.collectEvents();
    m.deliverEvents(world);
}

void PhysicsWorld::onSceneCleared(World& world) {
    (void)world;
    impl_->dropAll();
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const Vec3& g) {
    Impl& m = *impl_;
    m.gravity = g;
    m.world.setGravity(toBt(g));
    m.ghosts.setGravity(toBt(g));
    // The world only tells awake bodies; sleeping ones must learn it too, and wake to it.
    for (auto& b : m.bodies)
        if (b->body && b->params.useGravity && !b->params.kinematic) {
            b->body->setGravity(toBt(g));
            b->body->activate(true);
        }
}

// An excluded collider keeps its slot but has nothing in Bullet: three colliders, one of them
// found to be an empty mesh, count as 2.
std::size_t PhysicsWorld::colliderCount() const {
    std::size_t n = 0;
    for (const auto& s : impl_->colliders)
        if (!s->excluded) ++n;
    return n;
}
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

} // namespace zk
