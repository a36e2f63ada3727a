// Sync: before a step (or a query), what scripts changed goes into Bullet (moved transforms,
// changed fields, velocities, forces and targets); after a step, the bodies' poses and velocities
// come back out into their Transforms and Rigidbodies.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/physics/VehicleBody.h"

namespace zk {

// --- scripts' changes into Bullet --------------------------------------------------------------

// One collider's moves and field changes.
void PhysicsWorld::Impl::syncCollider(ColliderSlot& s) {
    Transform& t = *s.transform;
    const std::uint32_t v = t.version();
    const bool moved = v != s.version || !s.built;
    if (moved) s.scale = t.lossyScale();
    if (!s.built || !(keyOf(s) == s.key)) s.needsShape = true;
    if (s.collider->layer() != s.layer) {
        s.layer = s.collider->layer();
        if (s.inStatic) staticIndex.shapes()[s.rayPos].layerBit = layerBit(s.layer);
        else mobileMembers = true;
    }
    if (!moved) return;
    t.localToWorld();
    s.version = t.version();
    if (s.needsShape || s.needsLink) return;
    if (ownerOf(*s.collider) != s.body) {
        s.needsLink = true;
        return;
    }
    if (s.excluded) return;
    if (BodySlot* b = s.body) {
        const btTransform off = offsetIn(s, *b);
        if (samePose(off, s.offset, 1e-5f)) return;
        s.offset = off;
        if (s.rider) {
            if (b->body && s.object) {
                s.object->setWorldTransform(b->body->getWorldTransform() * off);
                s.object->setInterpolationWorldTransform(b->body->getWorldTransform() * off);
            }
        } else if (b->compound && s.childIndex >= 0) {
            b->compound->updateChildTransform(s.childIndex, off);
            // The same shape handed over again: only to move the body's revision on, so that
            // its pairs are worked out afresh (see nearCallback).
            if (b->body) b->body->setCollisionShape(b->compound.get());
        } else {
            b->shapeDirty = true;
        }
        mobilePoses = aabbsStale = true;
    } else if (s.object) {
        const btTransform pose = shapePose(s);
        if (samePose(pose, s.object->getWorldTransform())) return;
        s.object->setWorldTransform(pose);
        s.object->setInterpolationWorldTransform(pose);
        if (!s.moved) promote(s);
        world.refreshAabb(s.object.get());
        mobilePoses = true;
    }
}

void PhysicsWorld::Impl::sync(bool forStep) {
    // Colliders: moves and field changes; those that need a new shape or home are noted, so
    // that the next pass visits them alone (a battle has thousands of colliders).
    // The slots, colliders and transforms lie all over memory: they are fetched ahead of
    // their turn, or every one of them would be a wait.
    // Fixed ones are looked at only when pending (see `polled`).
    // A moved collider's transform is read from its first line to its last (pose, world matrix,
    // version), and the search for its body reads its object's components: those come later,
    // once the transform that leads to them is in.
    for (std::size_t i = 0; i < polled.size(); ++i) {
        const std::size_t n = polled.size();
        if (i + 16 < n) __builtin_prefetch(polled[i + 16]);
        if (i + 8 < n) {
            const ColliderSlot& ahead = *polled[i + 8];
            __builtin_prefetch(ahead.collider);
            const char* t = reinterpret_cast<const char*>(ahead.transform);
            __builtin_prefetch(t);
            __builtin_prefetch(t + 64);
            __builtin_prefetch(t + 128);
            __builtin_prefetch(t + sizeof(Transform) - 1);
        }
        if (i + 4 < n) __builtin_prefetch(&polled[i + 4]->transform->gameObject());
        if (i + 2 < n) polled[i + 2]->transform->gameObject().fetchComponentsAhead();
        ColliderSlot& s = *polled[i];
        syncCollider(s);
        if (s.needsShape || s.needsLink) relink.push_back(&s);
    }
    for (ColliderSlot* sp : pending) {
        ColliderSlot& s = *sp;
        s.pending = false;
        if (s.polledAt != ColliderSlot::kNotPolled) continue; // seen above
        syncCollider(s);
        // Clean before clearing, or a move of a parent that is still dirty would go unheard.
        s.transform->localToWorld();
        s.transform->clearMoved();
        if (s.needsShape || s.needsLink) relink.push_back(&s);
    }
    pending.clear();
    // Rebuilt shapes and new homes.
    for (ColliderSlot* sp : relink) {
        ColliderSlot& s = *sp;
        if (s.needsShape) {
            // A trigger that became solid (or the reverse) is a new collider to its pairs.
            const bool wasTrigger = s.key.trigger;
            unlink(s);
            buildShape(s);
            if (s.key.trigger != wasTrigger) purgePairs(&s);
        } else {
            unlink(s);
        }
        link(s);
        place(s);
    }
    relink.clear();
    // Bodies.
    bool resort = false;
    for (auto& bp : bodies) {
        BodySlot& b = *bp;
        Rigidbody& rb = *b.rb;
        if (b.body && !(paramsOf(rb) == b.params)) {
            // Kinematic or not decides where meshes and triggers may ride: link them afresh.
            const std::vector<ColliderSlot*> all = [&] {
                std::vector<ColliderSlot*> v = b.members;
                v.insert(v.end(), b.riders.begin(), b.riders.end());
                return v;
            }();
            b.dying = true;
            for (ColliderSlot* s : all) unlink(*s);
            b.dying = false;
            for (ColliderSlot* s : all) {
                s->excluded = false;
                link(*s);
            }
            b.shapeDirty = true;
        }
        if (b.shapeDirty || !b.body) rebuildBody(b);
        btRigidBody& body = *b.body;
        Transform& t = rb.transform();
        if (t.version() != b.version) {
            // A move may be a new parent: pulls go parents first.
            const int depth = depthOf(t);
            if (depth != b.depth) {
                b.depth = depth;
                resort = true;
            }
            const btTransform pose = toBt(t.position(), t.rotation());
            b.version = t.version();
            if (!samePose(pose, body.getWorldTransform())) {
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                b.lastPulled = pose;
                if (!b.params.kinematic) body.activate(true);
                updateRiders(b);
                mobilePoses = aabbsStale = true;
            }
        }
        if (rb.wakeRequested_) {
            rb.wakeRequested_ = false;
            body.activate(true);
        }
        if (b.params.kinematic) {
            rb.velocitySet_ = rb.angularVelocitySet_ = false;
        } else {
            if (rb.velocitySet_) {
                body.setLinearVelocity(toBt(rb.velocity_));
                body.activate(true);
                rb.velocitySet_ = false;
            }
            if (rb.angularVelocitySet_) {
                body.setAngularVelocity(toBt(rb.angularVelocity_));
                body.activate(true);
                rb.angularVelocitySet_ = false;
            }
        }
        if (forStep) applyStepInputs(b);
    }
    if (resort)
        std::stable_sort(bodies.begin(), bodies.end(),
                         [](const std::unique_ptr<BodySlot>& x, const std::unique_ptr<BodySlot>& y) { return x->depth < y->depth; });
    for (auto& v : vehicles) syncVehicle(*v);
    structureDirty = false;
}

void PhysicsWorld::Impl::applyStepInputs(BodySlot& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const Vec3 zero(0);
    if (rb.hasTargetPosition_ || rb.hasTargetRotation_) {
        btTransform target = body.getWorldTransform();
        if (rb.hasTargetPosition_) target.setOrigin(toBt(rb.targetPosition_));
        if (rb.hasTargetRotation_) target.setRotation(toBt(glm::normalize(rb.targetRotation_)));
        rb.hasTargetPosition_ = rb.hasTargetRotation_ = false;
        body.setWorldTransform(target);
        if (b.params.kinematic) {
            // Only the world transform: the step turns the move into the body's velocity, so
            // what it sweeps into gets pushed.
            b.kinematicMoved = true;
        } else {
            body.setInterpolationWorldTransform(target);
            body.activate(true);
        }
        updateRiders(b);
        mobilePoses = aabbsStale = true;
    }
    if (!b.params.kinematic) {
        bool pushed = false;
        if (rb.force_ != zero) body.applyCentralForce(toBt(rb.force_)), pushed = true;
        if (rb.impulse_ != zero) body.applyCentralImpulse(toBt(rb.impulse_)), pushed = true;
        if (rb.torque_ != zero) body.applyTorque(toBt(rb.torque_)), pushed = true;
        if (rb.angularAccel_ != zero) {
            const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
            if (invI.determinant() > 1e-12f) body.applyTorque(invI.inverse() * toBt(rb.angularAccel_));
            pushed = true;
        }
        if (rb.torqueImpulse_ != zero) body.applyTorqueImpulse(toBt(rb.torqueImpulse_)), pushed = true;
        if (rb.angularVelocityChange_ != zero) {
            body.setAngularVelocity(body.getAngularVelocity() + toBt(rb.angularVelocityChange_) * body.getAngularFactor());
            pushed = true;
        }
        if (pushed) body.activate(true);
    }
    rb.force_ = rb.impulse_ = rb.torque_ = rb.angularAccel_ = rb.torqueImpulse_ = rb.angularVelocityChange_ = zero;
    b.preVelocity = body.getLinearVelocity();
}

void PhysicsWorld::Impl::updateRiders(BodySlot& b) {
    if (!b.body) return;
    const btTransform& pose = b.body->getWorldTransform();
    for (ColliderSlot* r : b.riders)
        if (r->object) {
            r->object->setWorldTransform(pose * r->offset);
            r->object->setInterpolationWorldTransform(pose * r->offset);
        }
}

// Records the current versions of a body's transforms, so that poses we wrote ourselves are
// not taken for moves. Reading the pose cleans the transform: the next change moves the
// version on again.
void PhysicsWorld::Impl::noteVersions(BodySlot& b) {
    Transform& t = b.rb->transform();
    t.localToWorld();
    b.version = t.version();
    for (auto* list : {&b.members, &b.riders})
        for (ColliderSlot* s : *list) {
            Transform& ct = s->collider->transform();
            ct.localToWorld();
            s->version = ct.version();
        }
}

// --- after the step ----------------------------------------------------------------------------

void PhysicsWorld::Impl::pull() {
    for (auto& bp : bodies) {
        BodySlot& b = *bp;
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        Rigidbody& rb = *b.rb;
        if (!b.params.kinematic || b.kinematicMoved) {
            b.kinematicMoved = false;
            const btTransform& pose = body.getWorldTransform();
            if (!(pose == b.lastPulled)) {
                b.lastPulled = pose;
                rb.transform().setPositionAndRotation(toVec(pose.getOrigin()), toQuat(pose.getRotation()));
                noteVersions(b);
                updateRiders(b);
                mobilePoses = true;
            }
        }
        rb.velocity_ = toVec(body.getLinearVelocity());
        rb.angularVelocity_ = toVec(body.getAngularVelocity());
        rb.sleeping_ = !body.isActive();
    }
    for (auto& v : vehicles) readVehicle(*v);
    aabbsStale = true;
}

} // namespace zk
