#pragma once
// Internal to src/platform/physics. The physics world's state is one struct; its work is done in
// files by concern:
//   PhysicsWorld.cpp           the public face, the step, and dropping everything
//   PhysicsWorldColliders.cpp  colliders and their shapes: which ones sync looks at, how a shape
//                              is built, where a collider lives in Bullet
//   PhysicsWorldBodies.cpp     rigid bodies: their compounds, mass, filters and gravity
//   PhysicsWorldVehicles.cpp   raycast vehicles on their chassis bodies
//   PhysicsWorldSync.cpp       scripts' changes into Bullet before a step, poses out after it
//   PhysicsWorldContacts.cpp   trigger and collision events, gathered after a step and delivered
//   PhysicsWorldQueries.cpp    ray casts, overlaps and the fixed geometry for navigation
// The small functions that every file calls, some of them in loops over thousands of colliders,
// are defined here so that they inline where they are called.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/AabbKeepingWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/GroupedBroadphase.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/NoPairsBroadphase.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayIndex.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace zk {

struct PhysicsWorld::Impl final : TransformWatcher {
    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::unique_ptr<btBroadphaseInterface> broadphase = makeGroupedBroadphase();
    btSequentialImpulseConstraintSolver solver;
    AabbKeepingWorld world{&dispatcher, broadphase.get(), &solver, &config};
    // A body with no solid collider touches nothing itself (only its riders do): it moves in a
    // world of its own, with no broadphase to keep up, under the same integration. Projectiles
    // are such bodies, by the thousand in a battle.
    btCollisionDispatcher ghostDispatcher{&config};
    NoPairsBroadphase ghostBroadphase;
    btSequentialImpulseConstraintSolver ghostSolver;
    btDiscreteDynamicsWorld ghosts{&ghostDispatcher, &ghostBroadphase, &ghostSolver, &config};
    int ghostCount = 0;
    btSphereShape placeholder{0.5f}; // the shape of a body with no solid collider

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    // Sync looks at the moving colliders every time and at the fixed ones only when they are
    // pending: new, moved (their transforms are watched), changed by a setter, or to be linked
    // afresh. A city of a thousand fixed buildings then costs nothing a frame.
    std::vector<ColliderSlot*> polled;
    std::vector<ColliderSlot*> pending;
    std::vector<ColliderSlot*> relink; // sync's list of colliders to rebuild or link afresh
    std::vector<std::unique_ptr<BodySlot>> bodies; // parents before children
    std::vector<std::unique_ptr<VehicleSlot>> vehicles;
    std::uint32_t nextSerial = 1;
    Vec3 gravity = kDefaultGravity;
    std::uint64_t steps = 0;

    bool structureDirty = true;
    // The fixed index is built over the fixed colliders of its time; ones that join later are
    // cast against in the moving index, ones that leave are killed in place, until enough pile up
    // to build it again. The moving index is rebuilt when its members change and refitted when
    // they only moved.
    bool rebuildStatic = true;
    bool fixedChanged = false;
    bool mobileMembers = true;
    bool mobilePoses = false;
    int refits = 0;
    bool aabbsStale = false;
    std::int64_t syncedFrame = -1;
    RayIndex staticIndex, mobileIndex;

    // Pair state between steps.
    struct TriggerPair {
        std::uint64_t key;
        ColliderSlot* a;
        ColliderSlot* b;
    };
    // A touching pair's points in one manifold: all of them, or one when a compound body's
    // children share the manifold. Sorted by key, then by where they came from.
    struct ContactRecord {
        std::uint64_t key;
        std::uint32_t order;
        ColliderSlot* a;
        ColliderSlot* b;
        const btPersistentManifold* manifold;
        int point;    // -1: every point of the manifold
        bool flipped; // the manifold's body 0 is b
        bool operator<(const ContactRecord& o) const { return key != o.key ? key < o.key : order < o.order; }
    };
    std::vector<TriggerPair> triggers, triggersNow;
    std::vector<std::uint64_t> touching, touchingNow;
    std::vector<ContactRecord> records;

    // Events of the last step, delivered after it.
    enum class EventKind { TriggerExit, TriggerEnter, Collision };
    struct Event {
        EventKind kind;
        Handle a, b;
        std::size_t collision = 0;
    };
    struct CollisionData {
        Vec3 relativeVelocity; // b's minus a's
        std::vector<ContactPoint> contacts; // as seen from a, colliders filled in at delivery
    };
    std::vector<Event> events;
    std::vector<CollisionData> collisions;
    std::vector<Behaviour*> targets;
    std::uint64_t generation = 0; // moves on when everything is dropped

    explicit Impl(PhysicsWorld& s);
    ~Impl();

    // --- lifetime (PhysicsWorld.cpp) --------------------------------------------------------

    void dropAll();

    // --- colliders and shapes (PhysicsWorldColliders.cpp) -----------------------------------

    void queue(ColliderSlot& s) {
        if (s.pending) return;
        s.pending = true;
        pending.push_back(&s);
    }

    // A fixed collider is watched and waits to be told; any other is looked at in every sync.
    void place(ColliderSlot& s);
    void unplace(ColliderSlot& s);
    void dropPolled(ColliderSlot& s);
    // A watched transform moved (or a parent did): its fixed colliders are looked at next sync.
    void transformMoved(Transform& t) override;
    void addCollider(Collider& c);
    void removeCollider(ColliderSlot* s);
    void purgePairs(const ColliderSlot* s);

    BodySlot* ownerOf(const Collider& c) const {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            if (auto* rb = t->gameObject().getComponent<Rigidbody>())
                if (rb->slot_ && rb->physics_ == &self) return rb->slot_;
        return nullptr;
    }

    ShapeKey keyOf(const ColliderSlot& s) const;
    void buildShape(ColliderSlot& s);

    // World pose of the shape's centre, from the Transform.
    btTransform shapePose(const ColliderSlot& s) const {
        const Transform& t = s.collider->transform();
        const Vec3 p = s.kind == ShapeKind::Mesh ? t.position() : t.transformPoint(s.key.center);
        return toBt(p, t.rotation());
    }

    btTransform bodyPose(const BodySlot& b) const {
        const Transform& t = b.rb->transform();
        return toBt(t.position(), t.rotation());
    }

    btTransform worldPoseOf(const ColliderSlot& s) const {
        if (s.object) return s.object->getWorldTransform();
        if (s.body && s.body->body) return s.body->body->getWorldTransform() * s.offset;
        return shapePose(s);
    }

    btTransform offsetIn(const ColliderSlot& s, const BodySlot& b) const { return bodyPose(b).inverse() * shapePose(s); }

    void configureObject(ColliderSlot& s, bool kinematic);
    void makeObject(ColliderSlot& s, const btTransform& pose, bool kinematic);
    void link(ColliderSlot& s);
    void unlink(ColliderSlot& s);
    void promote(ColliderSlot& s);
    void leaveStaticIndex(ColliderSlot& s);

    template <class T> static void eraseSlot(std::vector<std::unique_ptr<T>>& v, T* s) {
        const std::size_t i = s->index;
        if (i + 1 != v.size()) {
            std::swap(v[i], v.back());
            v[i]->index = i;
        }
        v.pop_back();
    }

    // --- bodies (PhysicsWorldBodies.cpp) ----------------------------------------------------

    void addBody(Rigidbody& rb);
    void removeBody(BodySlot* b);

    static int depthOf(const Transform& t) {
        int depth = 0;
        for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
        return depth;
    }

    static BodyParams paramsOf(const Rigidbody& rb) {
        BodyParams p;
        p.mass = rb.mass;
        p.drag = rb.drag;
        p.angularDrag = rb.angularDrag;
        p.useGravity = rb.useGravity;
        p.kinematic = rb.isKinematic;
        const bool f[6] = {rb.freezePositionX, rb.freezePositionY, rb.freezePositionZ,
                           rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ};
        std::copy(f, f + 6, p.freeze);
        return p;
    }

    void leaveWorld(BodySlot& b);
    void rebuildBody(BodySlot& b);

    // --- vehicles (PhysicsWorldVehicles.cpp) ------------------------------------------------

    void addVehicle(VehicleBody& v);
    void removeVehicle(VehicleSlot* s);
    void destroyVehicle(VehicleSlot& v);
    void syncVehicle(VehicleSlot& v);
    void driveVehicle(VehicleSlot& v);
    void readVehicle(VehicleSlot& v);

    // --- sync (PhysicsWorldSync.cpp) --------------------------------------------------------

    // One collider's moves and field changes.
    void syncCollider(ColliderSlot& s);
    void sync(bool forStep);
    void applyStepInputs(BodySlot& b);
    void updateRiders(BodySlot& b);
    // Records the current versions of a body's transforms, so that poses we wrote ourselves are
    // not taken for moves. Reading the pose cleans the transform: the next change moves the
    // version on again.
    void noteVersions(BodySlot& b);
    void pull();

    // --- contact events (PhysicsWorldContacts.cpp) ------------------------------------------

    static bool isCompound(const btCollisionObject* o) {
        return o->getUserIndex() == kUserBody && static_cast<const BodySlot*>(o->getUserPointer())->compound;
    }

    ColliderSlot* colliderOf(const btCollisionObject* o, int index) const {
        if (o->getUserIndex() == kUserCollider) return static_cast<ColliderSlot*>(o->getUserPointer());
        if (o->getUserIndex() != kUserBody) return nullptr;
        const auto* b = static_cast<const BodySlot*>(o->getUserPointer());
        if (b->compound) {
            if (index < 0 || index >= static_cast<int>(b->members.size())) return nullptr;
            return b->members[static_cast<std::size_t>(index)];
        }
        return b->members.size() == 1 ? b->members[0] : nullptr;
    }

    Vec3 velocityOf(const ColliderSlot& s) const;
    void collectEvents();
    // The dispatcher's near callback: Bullet's, less the pairs it would work out again unchanged.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    Collider* live(Handle h) const;
    template <class F> void deliver(World& w, Collider& to, Handle otherHandle, const char* name, F&& call);
    void deliverEvents(World& w);

    // --- queries (PhysicsWorldQueries.cpp) --------------------------------------------------

    static std::uint32_t layerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
    RayShape rayShapeOf(const ColliderSlot& s) const;
    bool inBullet(const ColliderSlot& s) const;
    void prepareQuery();
    void fill(RaycastHit& hit, const Ray& ray, const Vec3& dir, const RayIndexHit& h) const;
};

// What a collider's shape is built from, asked of every moving collider in every sync.
inline ShapeKey PhysicsWorld::Impl::keyOf(const ColliderSlot& s) const {
    ShapeKey k;
    const Collider& c = *s.collider;
    k.trigger = c.isTrigger();
    k.scale = s.scale;
    switch (s.kind) {
    case ShapeKind::Box: {
        const auto& b = static_cast<const BoxCollider&>(c);
        k.center = b.center();
        k.size = b.size();
        break;
    }
    case ShapeKind::Sphere: {
        const auto& b = static_cast<const SphereCollider&>(c);
        k.center = b.center();
        k.radius = b.radius();
        break;
    }
    case ShapeKind::Capsule: {
        const auto& b = static_cast<const CapsuleCollider&>(c);
        k.center = b.center();
        k.radius = b.radius();
        k.height = b.height();
        k.axis = b.direction();
        break;
    }
    case ShapeKind::Mesh: {
        const auto& m = static_cast<const MeshCollider&>(c);
        k.meshRevision = m.revision();
        k.meshVertices = m.vertices().size();
        k.meshTriangles = m.triangles().size();
        k.meshData = m.vertices().data();
        break;
    }
    }
    return k;
}

} // namespace zk
