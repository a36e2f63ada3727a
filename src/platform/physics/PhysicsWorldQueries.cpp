// Queries: ray casts over two ray indexes (fixed geometry, and what moves), overlaps through
// Bullet, and the fixed geometry the navigation mesh is built on.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace zk {

// Snapshots a collider in world space for a ray index. The result keeps raw pointers to the
// collider and its mesh tree, so it must not outlive either.
RayShape PhysicsWorld::Impl::rayShapeOf(const ColliderSlot& s) const {
    RayShape r;
    // The cast holds only while ShapeKind and RayShape::Kind number their shapes alike.
    r.kind = static_cast<RayShape::Kind>(s.kind);
    r.axis = static_cast<std::uint8_t>(s.axis);
    r.trigger = s.trigger();
    r.layerBit = layerBit(s.layer);
    const btTransform pose = worldPoseOf(s);
    r.position = toVec(pose.getOrigin());
    r.rotation = toQuat(pose.getRotation());
    r.extents = s.dims;
    r.mesh = s.mesh ? &s.mesh->bvh : nullptr;
    r.collider = s.collider;
    return r;
}

// True once the slot has a shape and a place in Bullet, either its own object or a child index in
// a body.
bool PhysicsWorld::Impl::inBullet(const ColliderSlot& s) const {
    return !s.excluded && s.shape && (s.object || (s.body && s.childIndex >= 0));
}

// Order matters: sync first, then the static index, then the moving one, which takes what the
// static one left out. Without a structural change this syncs once a frame, so a transform moved
// after that is not picked up here until the next frame or a call to syncTransforms.
void PhysicsWorld::Impl::prepareQuery() {
    if (structureDirty || syncedFrame != Time::frameCount()) {
        syncedFrame = Time::frameCount();
        sync(false);
    }
    if (fixedChanged) {
        fixedChanged = false;
        std::size_t late = 0;
        for (auto& c : colliders)
            if (!c->inStatic && inBullet(*c) && c->fixed()) ++late;
        // With 800 shapes in the index, more than 132 latecomers or more than 232 dead shapes
        // bring on a rebuild.
        const std::size_t n = staticIndex.size();
        if (late > 32 + n / 8 || staticIndex.dead() > 32 + n / 4) rebuildStatic = true;
    }
    if (rebuildStatic) {
        rebuildStatic = false;
        auto& out = staticIndex.pending();
        out.clear();
        for (auto& c : colliders) {
            // Cleared for every collider, not just the ones going in: one that is no longer fixed
            // would otherwise keep the flag and be left out of the moving index too.
            c->inStatic = false;
            if (inBullet(*c) && c->fixed()) out.push_back(rayShapeOf(*c));
        }
        staticIndex.build(Bvh::Split::SurfaceArea);
        auto& built = staticIndex.shapes();
        // Positions are read from the built array, not counted while filling, because rayPos must
        // index shapes().
        for (std::size_t i = 0; i < built.size(); ++i) {
            ColliderSlot& c = *built[i].collider->slot_;
            c.inStatic = true;
            c.rayPos = static_cast<std::uint32_t>(i);
        }
        // Latecomers just taken into the static index still sit in the moving one, and would be
        // hit twice if it were not refilled.
        mobileMembers = true;
    }
    // A refitted tree loosens as its bodies wander: start afresh every second or so.
    if (mobileMembers || (mobilePoses && refits >= 50)) {
        mobileMembers = mobilePoses = false;
        // Fifty refits are allowed after a build; the next change of pose builds the tree again.
        refits = 0;
        auto& out = mobileIndex.pending();
        out.clear();
        for (auto& c : colliders)
            if (!c->inStatic && inBullet(*c)) out.push_back(rayShapeOf(*c));
        mobileIndex.build(Bvh::Split::Median);
        auto& built = mobileIndex.shapes();
        for (std::size_t i = 0; i < built.size(); ++i) built[i].collider->slot_->rayPos = static_cast<std::uint32_t>(i);
    } else if (mobilePoses) {
        mobilePoses = false;
        ++refits;
        // Only poses are rewritten. Extents, layer and trigger flag stay as last built, so a
        // change to those needs mobileMembers, as does a collider that leaves, since its slot is
        // read here.
        for (RayShape& r : mobileIndex.shapes()) {
            const btTransform pose = worldPoseOf(*r.collider->slot_);
            r.position = toVec(pose.getOrigin());
            r.rotation = toQuat(pose.getRotation());
        }
        mobileIndex.refit();
    }
}

// dir must be the unit vector the cast used, or point and distance disagree. h.shape must still be
// valid, so call this before anything rebuilds the indexes.
void PhysicsWorld::Impl::fill(RaycastHit& hit, const Ray& ray, const Vec3& dir, const RayIndexHit& h) const {
    Collider* c = h.shape->collider;
    hit.collider = c;
    hit.gameObject = &c->gameObject();
    hit.rigidbody = c->slot_ && c->slot_->body ? c->slot_->body->rb : nullptr;
    hit.distance = h.distance;
    hit.point = ray.origin + dir * h.distance;
    hit.normal = h.normal;
}

// --- PhysicsWorld's queries --------------------------------------------------------------------

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask, bool hitTriggers) {
    const float len = glm::length(ray.direction);
    // Written as negations so that NaN is refused as well; a zero direction would divide by zero
    // below. hit is left untouched.
    if (!(maxDistance > 0) || !(len > 0)) return false;
    Impl& m = *impl_;
    m.prepareQuery();
    const Vec3 dir = ray.direction / len;
    RayIndexHit h;
    h.distance = maxDistance;
    const auto mask = static_cast<std::uint32_t>(layerMask);
    bool found = m.staticIndex.raycast(ray.origin, dir, mask, hitTriggers, h);
    // h goes in as the first cast left it, so its distance is the limit to beat. The call stands
    // left of the || because a static hit would otherwise skip it.
    found = m.mobileIndex.raycast(ray.origin, dir, mask, hitTriggers, h) || found;
    if (found) m.fill(hit, ray, dir, h);
    return found;
}

bool PhysicsWorld::raycastFixed(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask) {
    const float len = glm::length(ray.direction);
    if (!(maxDistance > 0) || !(len > 0)) return false;
    Impl& m = *impl_;
    m.prepareQuery();
    const Vec3 dir = ray.direction / len;
    RayIndexHit h;
    h.distance = maxDistance;
    const auto mask = static_cast<std::uint32_t>(layerMask);
    bool found = m.staticIndex.raycast(ray.origin, dir, mask, false, h);
    // Fixed colliders that came after the fixed index was built wait in the other one until it
    // is built again.
    m.mobileIndex.raycastAll(ray.origin, dir, h.distance, mask, false, [&](const RayIndexHit& x) {
        // The moving index's nearest hit is not enough: a truck at 5 would hide a late wall at 8.
        // So its hits are all looked through for the nearest fixed one, and on a tie the static
        // index's hit stands.
        if (x.distance < h.distance && x.shape->collider->slot_->fixed()) {
            h = x;
            found = true;
        }
    });
    if (found) m.fill(hit, ray, dir, h);
    return found;
}

int PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& out, int layerMask,
                             bool hitTriggers) {
    // Cleared before the checks, so a refused ray leaves an empty list and not the last call's
    // hits.
    out.clear();
    const float len = glm::length(ray.direction);
    if (!(maxDistance > 0) || !(len > 0)) return 0;
    Impl& m = *impl_;
    m.prepareQuery();
    const Vec3 dir = ray.direction / len;
    const auto mask = static_cast<std::uint32_t>(layerMask);
    auto add = [&](const RayIndexHit& h) {
        RaycastHit hit;
        m.fill(hit, ray, dir, h);
        out.push_back(hit);
    };
    m.staticIndex.raycastAll(ray.origin, dir, maxDistance, mask, hitTriggers, add);
    m.mobileIndex.raycastAll(ray.origin, dir, maxDistance, mask, hitTriggers, add);
    // Each index appended its own run of hits, so only this sort puts the nearest first. Hits at
    // equal distance come in no set order.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(out.size());
}

int PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                                bool hitTriggers) {
    out.clear();
    if (!(radius >= 0)) return 0;
    Impl& m = *impl_;
    m.prepareQuery();
    // contactTest picks its candidates by bounding box, so stale boxes would miss colliders that
    // have moved.
    if (m.aabbsStale) {
        m.world.updateAabbs();
        m.aabbsStale = false;
    }
    // A radius of zero is accepted as a point query and given a tiny sphere.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        Impl* impl;
        const btCollisionObject* probe;
        std::vector<Collider*>* out;
        std::uint32_t mask;
        bool triggers;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // Bullet may report the probe on either side. The index from the other side picks the
            // member when that body is a compound.
            const bool probeFirst = w0->getCollisionObject() == probe;
            const ColliderSlot* s = probeFirst ? impl->colliderOf(w1->getCollisionObject(), i1)
                                               : impl->colliderOf(w0->getCollisionObject(), i0);
            if (!s || (s->trigger() && !triggers)) return 0;
            if (!((1u << (static_cast<unsigned>(s->layer) & 31u)) & mask)) return 0;
            // Bullet calls once per contact point, so the same collider can turn up several times.
            if (std::find(out->begin(), out->end(), s->collider) == out->end()) out->push_back(s->collider);
            return 0;
        }
    } cb;
    cb.impl = &m;
    cb.probe = &probe;
    cb.out = &out;
    cb.mask = static_cast<std::uint32_t>(layerMask);
    cb.triggers = hitTriggers;
    // The probe belongs to every group and accepts every group, which leaves layers and triggers
    // to the callback.
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    m.world.contactTest(&probe, cb);
    return static_cast<int>(out.size());
}

// Syncs unconditionally, for scripts that move things and query in the same frame. Stamping the
// frame spares the next query a second sync.
void PhysicsWorld::syncTransforms() {
    impl_->sync(false);
    impl_->syncedFrame = Time::frameCount();
}

// Works from transforms and collider fields, not from Bullet or the indexes, so it needs no sync.
// It appends to the lists without clearing them, and solids receives boxes only, never meshes.
void PhysicsWorld::collectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles,
                                         std::vector<Mat4>* solids) const {
    auto box = [&](const Vec3& c, const Quat& q, const Vec3& h, bool mirrored) {
        if (solids) {
            // Maps the cube from -1 to 1 onto the box: with h (2, 1, 3), corner (1, 1, 1) lands on
            // c + q * (2, 1, 3).
            Mat4 m = glm::mat4_cast(q);
            for (int axis = 0; axis < 3; ++axis) m[axis] *= h[axis];
            m[3] = Vec4(c, 1);
            solids->push_back(m);
        }
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 8; ++i)
            vertices.push_back(c + q * Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
        // Corner i has x from bit 0, y from bit 1, z from bit 2; each face wound outwards.
        static constexpr int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                             {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
        // Face 0, 2, 3 lies at -z: with half extents of 1 its edges (0, 2, 0) and (2, 2, 0) cross
        // to (0, 0, -4), pointing out.
        for (const auto& f : faces) {
            triangles.push_back(base + f[0]);
            triangles.push_back(base + (mirrored ? f[2] : f[1]));
            triangles.push_back(base + (mirrored ? f[1] : f[2]));
        }
    };
    for (const auto& sp : impl_->colliders) {
        const ColliderSlot& s = *sp;
        const Collider& c = *s.collider;
        if (c.isTrigger()) continue;
        // Only colliders without a body are the city: kinematic bodies are characters and
        // vehicles that move, and would leave holes where they stood when the scene loaded.
        if (impl_->ownerOf(c)) continue;
        const Transform& t = c.transform();
        const Vec3 scale = t.lossyScale();
        // An odd number of negative axes turns triangles inside out: (-1, 1, 1) does, (-1, -1, 1)
        // does not.
        const bool mirrored = scale.x * scale.y * scale.z < 0;
        const Vec3 sc = glm::abs(scale);
        const Quat q = t.rotation();
        switch (s.kind) {
        case ShapeKind::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            // Half extents are made positive and a box is its own mirror image, so the winding
            // never needs swapping.
            box(t.transformPoint(b.center()), q, glm::abs(b.size()) * 0.5f * sc, false);
            break;
        }
        case ShapeKind::Sphere: {
            const auto& b = static_cast<const SphereCollider&>(c);
            // Stands in as a cube around the sphere: radius 2 under scale (1, 3, 1) gives half
            // extents of 6.
            box(t.transformPoint(b.center()), q, Vec3(std::fabs(b.radius()) * maxAbs(sc)), false);
            break;
        }
        case ShapeKind::Capsule: {
            const auto& b = static_cast<const CapsuleCollider&>(c);
            const int axis = std::clamp(b.direction(), 0, 2);
            // The larger scale across the axis widens the radius. With axis 1, radius 0.5, height
            // 2 and scale (1, 2, 3), r is 1.5 and h is (1.5, 2, 1.5). Half the height is never
            // less than r.
            const float r = std::fabs(b.radius()) * std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
            Vec3 h(r);
            h[axis] = std::max(std::fabs(b.height()) * sc[axis] * 0.5f, r);
            box(t.transformPoint(b.center()), q, h, false);
            break;
        }
        case ShapeKind::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            const int base = static_cast<int>(vertices.size());
            for (const Vec3& v : m.vertices()) vertices.push_back(t.transformPoint(v));
            const auto n = static_cast<int>(m.vertices().size());
            // An incomplete last triple is dropped: 8 indices give two triangles.
            for (std::size_t i = 0; i + 2 < m.triangles().size(); i += 3) {
                const int a = m.triangles()[i], b = m.triangles()[i + 1], d = m.triangles()[i + 2];
                // Checked before base is added, since a bad index could otherwise land on another
                // collider's vertices.
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
                triangles.push_back(base + a);
                triangles.push_back(base + (mirrored ? d : b));
                triangles.push_back(base + (mirrored ? b : d));
            }
            break;
        }
        }
    }
}

} // namespace zk
