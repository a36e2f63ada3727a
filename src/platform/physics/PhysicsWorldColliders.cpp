// Colliders and their shapes: which ones sync looks at, how a shape is built from a collider,
// and where a collider lives in Bullet (on its own, in a body's compound, or riding a body).
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/Log.h"

namespace zk {

// --- which colliders sync looks at -------------------------------------------------------------

// A fixed collider is watched and waits to be told; any other is looked at in every sync.
void PhysicsWorld::Impl::place(ColliderSlot& s) {
    // fixed() depends on both body and moved, so a slot has to be placed again after either
    // changes. Repeating the call is harmless, since the watching flag and polledAt prevent a
    // second entry.
    if (s.fixed()) {
        dropPolled(s);
        if (!s.watching) {
            s.transform->watch(*this);
            s.watching = true;
        }
    } else {
        if (s.watching) {
            s.transform->unwatch();
            s.watching = false;
        }
        if (s.polledAt == ColliderSlot::kNotPolled) {
            s.polledAt = polled.size();
            polled.push_back(&s);
        }
    }
}

// Has to run before the slot is freed, because polled and pending hold raw pointers to it.
void PhysicsWorld::Impl::unplace(ColliderSlot& s) {
    dropPolled(s);
    if (s.watching) s.transform->unwatch();
    s.watching = false;
    if (s.pending) pending.erase(std::find(pending.begin(), pending.end(), &s));
    s.pending = false;
}

// Removes in constant time by moving the last slot into the gap, so the order of polled is not
// kept. With four slots and i = 1, the slot at 3 moves to 1 and learns its new place. The slot's
// own mark is reset last, because when it is itself the last one the line before has just written
// i back into it.
void PhysicsWorld::Impl::dropPolled(ColliderSlot& s) {
    const std::size_t i = s.polledAt;
    if (i == ColliderSlot::kNotPolled) return;
    polled[i] = polled.back();
    polled[i]->polledAt = i;
    polled.pop_back();
    s.polledAt = ColliderSlot::kNotPolled;
}

// A watched transform moved (or a parent did): its fixed colliders are looked at next sync.
void PhysicsWorld::Impl::transformMoved(Transform& t) {
    for (const auto& c : t.gameObject().components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->physics_ == &self && col->slot_)
            if (col->slot_->watching) queue(*col->slot_);
}

// Only registers the collider. The new slot starts with needsShape and needsLink set, and waits in
// the queue for sync to give it a shape and a place in Bullet.
void PhysicsWorld::Impl::addCollider(Collider& c) {
    auto s = std::make_unique<ColliderSlot>();
    s->collider = &c;
    s->transform = &c.transform();
    // Whatever is none of the three primitives is taken for a mesh, and buildShape casts it to
    // MeshCollider unchecked, so a new collider class needs a case of its own here.
    if (dynamic_cast<BoxCollider*>(&c)) s->kind = ShapeKind::Box;
    else if (dynamic_cast<SphereCollider*>(&c)) s->kind = ShapeKind::Sphere;
    else if (dynamic_cast<CapsuleCollider*>(&c)) s->kind = ShapeKind::Capsule;
    else s->kind = ShapeKind::Mesh;
    s->serial = nextSerial++;
    s->index = colliders.size();
    s->layer = c.layer();
    c.physics_ = &self;
    c.slot_ = s.get();
    queue(*s);
    colliders.push_back(std::move(s));
    structureDirty = true;
}

// The slot is freed last: unlink, unplace and purgePairs still read it while they clear the
// pointers to it from Bullet, its body, the sync lists and the trigger pairs.
void PhysicsWorld::Impl::removeCollider(ColliderSlot* s) {
    unlink(*s);
    unplace(*s);
    purgePairs(s);
    s->collider->physics_ = nullptr;
    s->collider->slot_ = nullptr;
    eraseSlot(colliders, s);
}

void PhysicsWorld::Impl::purgePairs(const ColliderSlot* s) {
    triggers.erase(std::remove_if(triggers.begin(), triggers.end(),
                                  [s](const TriggerPair& p) { return p.a == s || p.b == s; }),
                   triggers.end());
}

// --- shapes ------------------------------------------------------------------------------------

void PhysicsWorld::Impl::buildShape(ColliderSlot& s) {
    // Key and flags are set before the early return below, so a mesh without usable triangles
    // counts as built too and is not tried again for nothing.
    s.key = keyOf(s);
    s.built = true;
    s.needsShape = false;
    s.excluded = false;
    // The shape goes before the mesh data it points into. The slot must be unlinked by now, or
    // Bullet would be left with a pointer to the freed shape.
    s.shape.reset();
    s.mesh.reset();
    const Vec3 sc = glm::abs(s.scale);
    switch (s.kind) {
    case ShapeKind::Box: {
        // Half extents: size (2, 1, 4) at scale (1, 1, 0.5) gives (1, 0.5, 1). The floor of 0.001
        // keeps a flat box from having no thickness at all.
        const Vec3 half = glm::max(glm::abs(s.key.size) * 0.5f * sc, Vec3(1e-3f));
        auto box = std::make_unique<btBoxShape>(toBt(half));
        // Thin boxes get a thinner margin: a smallest half extent of 0.05 gives 0.01, and from 0.2
        // upwards it stays at 0.04.
        box->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
        s.dims = half;
        s.shape = std::move(box);
        break;
    }
    case ShapeKind::Sphere: {
        // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2,
        // 1) becomes 1.
        const float r = std::max(std::fabs(s.key.radius) * maxAbs(sc), 1e-3f);
        s.dims = Vec3(r, 0, 0);
        s.shape = std::make_unique<btSphereShape>(r);
        break;
    }
    case ShapeKind::Capsule: {
        const int axis = std::clamp(s.key.axis, 0, 2);
        const float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
        const float r = std::max(std::fabs(s.key.radius) * across, 1e-3f);
        // The height includes both round ends, while Bullet wants only the straight part. Along y,
        // height 2 and radius 0.5 at scale (1, 3, 2) give r = 1 and straight = 6 - 2 = 4. A height
        // below two radii gives 0, which leaves a sphere.
        const float straight = std::max(std::fabs(s.key.height) * sc[axis] - 2 * r, 0.0f);
        s.axis = axis;
        s.dims = Vec3(r, straight * 0.5f, 0);
        if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, straight);
        else if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
        else s.shape = std::make_unique<btCapsuleShape>(r, straight);
        break;
    }
    case ShapeKind::Mesh: {
        const auto& m = static_cast<const MeshCollider&>(*s.collider);
        auto data = std::make_unique<MeshShapeData>();
        data->vertices.reserve(m.vertices().size());
        // Uses the signed scale rather than sc, so a negative scale mirrors the mesh.
        for (const Vec3& v : m.vertices()) data->vertices.push_back(v * s.scale);
        std::size_t dropped = 0;
        const auto n = static_cast<long long>(m.vertices().size());
        for (std::size_t i = 0; i + 2 < m.triangles().size(); i += 3) {
            const int a = m.triangles()[i], b = m.triangles()[i + 1], c = m.triangles()[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
                ++dropped;
                continue;
            }
            data->indices.insert(data->indices.end(), {a, b, c});
        }
        // Indices left over after the last full triple count as one dropped triangle: seven
        // indices give two triangles and one dropped.
        if (m.triangles().size() % 3) ++dropped;
        if (dropped)
            Log::warn("MeshCollider on '{}': {} triangles point outside its {} vertices and were dropped",
                      m.gameObject().path(), dropped, m.vertices().size());
        if (data->indices.empty()) {
            s.excluded = true; // nothing to collide with
            return;
        }
        data->bvh.build(data->vertices, data->indices);
        // Bullet keeps these pointers and copies nothing, so the vectors must not change while the
        // shape lives. Handing data over to the slot moves only the owning pointer, not the
        // vectors.
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(data->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
        part.m_vertexStride = sizeof(Vec3);
        data->array = std::make_unique<btTriangleIndexVertexArray>();
        data->array->addIndexedMesh(part, PHY_INTEGER);
        s.shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
        s.mesh = std::move(data);
        break;
    }
    }
}

// --- linking: where a collider lives in Bullet -------------------------------------------------

void PhysicsWorld::Impl::configureObject(ColliderSlot& s, bool kinematic) {
    // The old flags are cleared first, so this works both for a new object and for one already in
    // the world that promote turns kinematic.
    btCollisionObject& o = *s.object;
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Sleeping fixed objects never meet each other; moving ones stay awake.
    o.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::makeObject(ColliderSlot& s, const btTransform& pose, bool kinematic) {
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    s.object->setUserPointer(&s);
    s.object->setUserIndex(kUserCollider);
    configureObject(s, kinematic);
    // The group depends only on being a trigger, not on being kinematic, so promote can switch a
    // collider over without adding it to the world again.
    const bool trig = s.trigger();
    world.addCollisionObject(s.object.get(), trig ? kGroupTrigger : kGroupFixed, trig ? kMaskTrigger : kMaskFixed);
}

void PhysicsWorld::Impl::link(ColliderSlot& s) {
    s.needsLink = false;
    s.excluded = !s.shape; // an empty mesh
    if (s.excluded) return;
    BodySlot* owner = ownerOf(*s.collider);
    if (owner && s.kind == ShapeKind::Mesh && !owner->rb->isKinematic) {
        if (!s.warned)
            Log::warn("MeshCollider on '{}' rides a dynamic Rigidbody; triangle meshes can only be fixed or "
                      "kinematic, so it is left out of the physics world",
                      s.collider->gameObject().path());
        s.warned = true;
        s.excluded = true;
        return;
    }
    // Triggers and meshes on a body get an object of their own that follows it. Other solids only
    // join members, and shapeDirty leaves it to rebuildBody to put their shapes into the body.
    s.body = owner;
    if (owner) {
        s.offset = offsetIn(s, *owner);
        if (s.trigger() || s.kind == ShapeKind::Mesh) {
            s.rider = true;
            // The body may not have been built yet. Then the pose comes from shapePose, and
            // rebuildBody sets the ignore entry once it creates the body.
            const btTransform pose = owner->body ? owner->body->getWorldTransform() * s.offset : shapePose(s);
            makeObject(s, pose, true);
            // A body's own parts never meet each other.
            if (owner->body) s.object->setIgnoreCollisionCheck(owner->body.get(), true);
            // One direction is enough, as Bullet asks both objects before it pairs them. The slot
            // joins riders only afterwards, so it never lists itself.
            for (ColliderSlot* r : owner->riders) s.object->setIgnoreCollisionCheck(r->object.get(), true);
            owner->riders.push_back(&s);
        } else {
            owner->members.push_back(&s);
            owner->shapeDirty = true;
        }
    } else {
        makeObject(s, shapePose(s), s.moved);
        if (!s.moved) fixedChanged = true;
    }
    mobileMembers = true;
}

// Also works on a slot that was never linked, as the blocks for object and body are then skipped.
// The shape and its key stay, so the slot can be linked again without a rebuild.
void PhysicsWorld::Impl::unlink(ColliderSlot& s) {
    leaveStaticIndex(s);
    if (s.object) {
        world.removeCollisionObject(s.object.get());
        mobileMembers = true;
    }
    if (BodySlot* b = s.body) {
        auto drop = [&](std::vector<ColliderSlot*>& v) { v.erase(std::remove(v.begin(), v.end(), &s), v.end()); };
        if (s.rider) {
            drop(b->riders);
            // Pointers in ignore lists must not outlive their objects.
            for (ColliderSlot* r : b->riders)
                if (r->object && s.object) r->object->setIgnoreCollisionCheck(s.object.get(), false);
        } else {
            drop(b->members);
            // The compound must not keep a pointer to a shape that may go now.
            if (!b->dying) rebuildBody(*b);
        }
        mobileMembers = true;
    }
    // Freed only now, because the riders' ignore lists above needed its address.
    s.object.reset();
    s.body = nullptr;
    s.rider = false;
    s.childIndex = -1;
}

void PhysicsWorld::Impl::promote(ColliderSlot& s) {
    // A fixed collider that moves is treated as kinematic from now on: it stays awake, so it
    // meets triggers, and it leaves the fixed ray index.
    s.moved = true;
    configureObject(s, true);
    leaveStaticIndex(s);
    mobileMembers = true;
    // Comes after moved is set: place reads it through fixed(), stops watching the transform and
    // has the slot looked at in every sync.
    place(s);
}

// rayPos counts only while inStatic is set, so flag and entry go together and a repeated call does
// nothing.
void PhysicsWorld::Impl::leaveStaticIndex(ColliderSlot& s) {
    if (!s.inStatic) return;
    staticIndex.kill(s.rayPos);
    s.inStatic = false;
    fixedChanged = true;
}

} // namespace zk
