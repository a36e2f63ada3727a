// Contact events: after a step, the trigger pairs that began and ended and the solid pairs that
// began touching, read from Bullet's manifolds in a fixed order, then delivered to behaviours
// once the step is over (never from inside Bullet).
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/World.h"

namespace zk {

Vec3 PhysicsWorld::Impl::velocityOf(const ColliderSlot& s) const {
    if (!s.body || !s.body->body) return Vec3(0);
    if (s.body->params.kinematic) return toVec(s.body->body->getLinearVelocity());
    return toVec(s.body->preVelocity);
}

void PhysicsWorld::Impl::collectEvents() {
    events.clear();
    collisions.clear();
    triggersNow.clear();
    records.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        // Without a compound on either side the whole manifold is one collider pair.
        const bool single = !isCompound(o0) && !isCompound(o1);
        for (int j = 0; j < (single ? 1 : n); ++j) {
            const btManifoldPoint& pt = man->getContactPoint(j);
            ColliderSlot* a = colliderOf(o0, pt.m_index0);
            ColliderSlot* b = colliderOf(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            bool flipped = false;
            if (a->serial > b->serial) {
                std::swap(a, b);
                flipped = true;
            }
            const std::uint64_t key = pairKey(a->serial, b->serial);
            if (a->trigger() || b->trigger()) triggersNow.push_back({key, a, b});
            else records.push_back({key, static_cast<std::uint32_t>(records.size()), a, b, man, single ? -1 : j, flipped});
        }
    }
    auto byKey = [](const auto& x, const auto& y) { return x.key < y.key; };
    auto sameKey = [](const auto& x, const auto& y) { return x.key == y.key; };
    std::sort(triggersNow.begin(), triggersNow.end(), byKey);
    triggersNow.erase(std::unique(triggersNow.begin(), triggersNow.end(), sameKey), triggersNow.end());

    // Trigger pairs: gone ones exit, new ones enter (both lists are sorted by key).
    std::size_t i = 0, j = 0;
    std::vector<Event> enters;
    while (i < triggers.size() || j < triggersNow.size()) {
        if (j == triggersNow.size() || (i < triggers.size() && triggers[i].key < triggersNow[j].key)) {
            events.push_back({EventKind::TriggerExit, triggers[i].a->collider->handle(),
                              triggers[i].b->collider->handle()});
            ++i;
        } else if (i == triggers.size() || triggersNow[j].key < triggers[i].key) {
            enters.push_back({EventKind::TriggerEnter, triggersNow[j].a->collider->handle(),
                              triggersNow[j].b->collider->handle()});
            ++j;
        } else {
            ++i, ++j;
        }
    }
    events.insert(events.end(), enters.begin(), enters.end());
    triggers.swap(triggersNow);

    // Touching solid pairs: the new ones raise onCollisionEnter with all their points.
    std::sort(records.begin(), records.end());
    touchingNow.clear();
    for (std::size_t r = 0; r < records.size();) {
        std::size_t end = r;
        while (end < records.size() && records[end].key == records[r].key) ++end;
        const ContactRecord& first = records[r];
        touchingNow.push_back(first.key);
        if (!std::binary_search(touching.begin(), touching.end(), first.key)) {
            CollisionData data;
            data.relativeVelocity = velocityOf(*first.b) - velocityOf(*first.a);
            for (std::size_t k = r; k < end; ++k) {
                const ContactRecord& rec = records[k];
                const int from = rec.point < 0 ? 0 : rec.point;
                const int to = rec.point < 0 ? rec.manifold->getNumContacts() : rec.point + 1;
                for (int q = from; q < to; ++q) {
                    const btManifoldPoint& pt = rec.manifold->getContactPoint(q);
                    ContactPoint cp;
                    cp.point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                    // Bullet's normal points from body 1 towards body 0.
                    const Vec3 n = toVec(pt.m_normalWorldOnB);
                    cp.normal = rec.flipped ? -n : n;
                    cp.separation = pt.getDistance();
                    data.contacts.push_back(cp);
                }
            }
            events.push_back({EventKind::Collision, first.a->collider->handle(), first.b->collider->handle(),
                              collisions.size()});
            collisions.push_back(std::move(data));
        }
        r = end;
    }
    touching.swap(touchingNow);
}

// A pair of which neither side is a dynamic body (a kinematic body or trigger against fixed
// geometry) feeds no solver: its manifold is only what the narrow phase makes of the two poses
// and shapes, and Bullet's narrow phase keeps nothing between calls but that manifold. Worked
// out again with nothing changed, it adds the points it already holds, so the pair is passed
// over until either side's revision (a new pose or shape) moves on. A walking plate under a
// wood of tree trunks otherwise costs a GJK run per trunk every step.
void PhysicsWorld::Impl::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject())
        return btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (!dispatcher.needsCollision(o0, o1)) return; // Bullet's passes it over too
    const std::uint64_t seen =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(o1->getUpdateRevisionInternal())) << 32) |
        static_cast<std::uint32_t>(o0->getUpdateRevisionInternal());
    // Bullet makes new pairs with 0 here: not worked out yet.
    if (pair.m_algorithm && seen != 0 && reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1) == seen) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    pair.m_internalInfo1 = pair.m_algorithm ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(seen)) : nullptr;
}

Collider* PhysicsWorld::Impl::live(Handle h) const {
    auto* c = static_cast<Collider*>(Object::resolve(h));
    return c && c->physics_ == &self ? c : nullptr;
}

template <class F> void PhysicsWorld::Impl::deliver(World& w, Collider& to, Handle otherHandle, const char* name, F&& call) {
    const std::size_t base = targets.size();
    auto gather = [&](const GameObject& o) {
        for (const auto& c : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.push_back(b);
    };
    gather(to.gameObject());
    if (to.slot_ && to.slot_->body) {
        const GameObject& bo = to.slot_->body->rb->gameObject();
        if (&bo != &to.gameObject()) gather(bo);
    }
    const std::uint64_t gen = generation;
    for (std::size_t i = base; i < targets.size(); ++i) {
        Behaviour* b = targets[i];
        // Every call may change the world: the pair must still be in it.
        if (gen != generation || !live(to.handle()) || !live(otherHandle)) break;
        if (!b->isActiveAndEnabled()) continue;
        w.guarded(*b, name, [&] { call(*b); });
    }
    targets.resize(base);
}

void PhysicsWorld::Impl::deliverEvents(World& w) {
    // A callback may step nothing, but it may add or remove colliders: work on our own copy.
    std::vector<Event> batch;
    batch.swap(events);
    std::vector<CollisionData> data;
    data.swap(collisions);
    const std::uint64_t gen = generation;
    for (const Event& e : batch) {
        if (gen != generation) return;
        for (int side = 0; side < 2; ++side) {
            const Handle me = side == 0 ? e.a : e.b, other = side == 0 ? e.b : e.a;
            Collider* c = live(me);
            Collider* o = live(other);
            if (!c || !o) break;
            switch (e.kind) {
            case EventKind::TriggerEnter:
                deliver(w, *c, other, "onTriggerEnter", [&](Behaviour& b) { b.onTriggerEnter(*o); });
                break;
            case EventKind::TriggerExit:
                deliver(w, *c, other, "onTriggerExit", [&](Behaviour& b) { b.onTriggerExit(*o); });
                break;
            case EventKind::Collision: {
                const CollisionData& d = data[e.collision];
                Collision col;
                col.collider = o;
                col.gameObject = &o->gameObject();
                col.rigidbody = o->slot_ && o->slot_->body ? o->slot_->body->rb : nullptr;
                col.relativeVelocity = side == 0 ? d.relativeVelocity : -d.relativeVelocity;
                col.contacts = d.contacts;
                for (ContactPoint& cp : col.contacts) {
                    if (side == 1) cp.normal = -cp.normal;
                    cp.thisCollider = c;
                    cp.otherCollider = o;
                }
                deliver(w, *c, other, "onCollisionEnter", [&](Behaviour& b) { b.onCollisionEnter(col); });
                break;
            }
            }
        }
    }
}

} // namespace zk
