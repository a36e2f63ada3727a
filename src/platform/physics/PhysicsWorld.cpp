#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/GroupedBroadphase.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RayIndex.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleBody.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace zk {

// --- conversions and constants ---------------------------------------------------------------

namespace {

btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }
Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

bool samePose(const btTransform& a, const btTransform& b, float eps = 1e-6f) {
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < eps;
}

bool isIdentity(const btTransform& t) { return samePose(t, btTransform::getIdentity()); }

// Broadphase groups. Fixed solids ignore one another; triggers ignore triggers. Whether a
// trigger pairs with a fixed collider is then decided by activity: two fixed (sleeping) objects
// never meet, a moved collider is kinematic and awake. Kinematic bodies (the walking robots)
// meet fixed and moved colliders too, without pushing or being pushed: their contacts are how
// a robot's punch lands on a gunner that its navigation agent walks about. Two kinematic bodies
// still pass through each other unreported.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupFixed = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kMaskDynamic = btBroadphaseProxy::AllFilter;
constexpr int kMaskFixed = btBroadphaseProxy::AllFilter ^ kGroupFixed;
constexpr int kMaskKinematic = btBroadphaseProxy::AllFilter ^ kGroupKinematic;
constexpr int kMaskTrigger = btBroadphaseProxy::AllFilter ^ kGroupTrigger;

enum UserKind { kUserCollider = 1, kUserBody = 2 };

constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

// Drag as designers know it (v *= 1 / (1 + drag dt) each step) in Bullet's terms
// (v *= (1 - d)^dt).
float bulletDamping(float drag) {
    if (!(drag > 0)) return 0;
    const float dt = Time::fixedDeltaTime();
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

float maxAbs(const Vec3& v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

// The broadphase of a world whose objects never meet anything: it keeps their boxes and finds no
// pairs, so moving them costs nothing beyond the moving.
class NoPairsBroadphase final : public btBroadphaseInterface {
public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/, void* userPtr,
                                   int group, int mask, btDispatcher* /*dispatcher*/) override {
        return new btBroadphaseProxy(aabbMin, aabbMax, userPtr, group, mask);
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* /*dispatcher*/) override { delete proxy; }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* /*dispatcher*/) override {
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
    }
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override {
        aabbMin = proxy->m_aabbMin;
        aabbMax = proxy->m_aabbMax;
    }
    void rayTest(const btVector3&, const btVector3&, btBroadphaseRayCallback&, const btVector3&,
                 const btVector3&) override {}
    void aabbTest(const btVector3&, const btVector3&, btBroadphaseAabbCallback&) override {}
    void calculateOverlappingPairs(btDispatcher* /*dispatcher*/) override {}
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override {
        aabbMin.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        aabbMax.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    }
    void printStats() override {}

private:
    btNullPairCache pairs_;
};

} // namespace

// --- slots: what the physics world keeps for each component -----------------------------------

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Mesh };

// What a collider's shape was built from; any change means a rebuild.
struct ShapeKey {
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};
    float radius = 0, height = 0;
    int axis = 0;
    bool trigger = false;
    Vec3 scale{1, 1, 1};
    std::uint32_t meshRevision = 0;
    std::size_t meshVertices = 0, meshTriangles = 0;
    const void* meshData = nullptr;
    bool operator==(const ShapeKey&) const = default;
};

// Named apart from the renderer's MeshData: both live in zk, and two classes of one name are one
// class to the linker, which then keeps a single destructor for both.
struct MeshShapeData {
    std::vector<Vec3> vertices; // scaled
    std::vector<int> indices;   // valid triples only
    std::unique_ptr<btTriangleIndexVertexArray> array;
    TriangleBvh bvh;
};

struct BodySlot;
struct VehicleSlot;

struct ColliderSlot {
    Collider* collider = nullptr;
    Transform* transform = nullptr; // the collider's, kept here: sync visits moving slots every step
    ShapeKind kind = ShapeKind::Box;
    std::uint32_t serial = 0;
    std::size_t index = 0;
    ShapeKey key;
    bool built = false;
    int layer = 0;
    std::uint32_t version = 0;
    Vec3 scale{1, 1, 1};
    Vec3 dims{0.5f, 0.5f, 0.5f}; // as RayShape::extents
    int axis = 1;
    BodySlot* body = nullptr;
    bool rider = false;   // an object of its own that follows the body (triggers, meshes)
    int childIndex = -1;  // in the body's compound
    btTransform offset = btTransform::getIdentity(); // shape pose in the body's frame
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshShapeData> mesh;
    std::unique_ptr<btCollisionObject> object; // standalone or rider
    bool moved = false;    // a fixed collider that a script moved: kinematic from then on
    bool inStatic = false; // in the fixed ray index, at rayPos (else in the moving one, if anywhere)
    std::uint32_t rayPos = 0;
    bool needsShape = true;
    bool needsLink = true;
    bool excluded = false; // cannot be in Bullet (see MeshCollider)
    bool warned = false;
    // Where sync finds it: a moving slot is looked at in every sync (at polledAt in Impl::polled);
    // a fixed one only when something tells (its transform moved: `watching`; a setter; a
    // relink) and it waits in Impl::pending.
    static constexpr std::size_t kNotPolled = ~std::size_t{0};
    std::size_t polledAt = kNotPolled;
    bool watching = false;
    bool pending = false;

    bool trigger() const { return key.trigger; }
    bool fixed() const { return !body && !moved; }
};

struct BodyParams {
    float mass = 1, drag = 0, angularDrag = 0;
    bool useGravity = true, kinematic = false;
    bool freeze[6] = {};
    bool operator==(const BodyParams&) const = default;
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    int depth = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> members; // solids, in compound order
    std::vector<ColliderSlot*> riders;
    BodyParams params;
    std::uint32_t version = 0;
    btTransform lastPulled = btTransform::getIdentity();
    bool shapeDirty = true;
    bool inWorld = false;
    bool ghost = false; // in the world of bodies that touch nothing (see Impl::ghosts)
    bool dying = false;
    bool kinematicMoved = false;
    btVector3 preVelocity{0, 0, 0};
    VehicleSlot* vehicle = nullptr;
};

namespace {
// Wheel rays that skip their own chassis and anything without contact response (triggers).
class ChassisRaycaster final : public btVehicleRaycaster {
public:
    ChassisRaycaster(btDynamicsWorld* world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self || !o->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } cb(from, to, chassis_);
        world_->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        // Any non-null answer is a hit; the vehicle treats the ground as fixed.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld* world_;
    const btCollisionObject* chassis_;
};

// The settings a vehicle was built from.
struct VehicleKey {
    std::vector<Vec3> wheels;
    float radius = 0, rest = 0, stiffness = 0, compression = 0, relaxation = 0, travel = 0, maxForce = 0, slip = 0,
          roll = 0;
    Vec3 scale{1, 1, 1};

    bool matches(const VehicleBody& v) const {
        return wheels == v.wheelPositions && radius == v.wheelRadius && rest == v.suspensionRestLength &&
               stiffness == v.suspensionStiffness && compression == v.suspensionCompression &&
               relaxation == v.suspensionRelaxation && travel == v.maxSuspensionTravel &&
               maxForce == v.maxSuspensionForce && slip == v.frictionSlip && roll == v.rollInfluence &&
               scale == v.transform().lossyScale();
    }
    void take(const VehicleBody& v) {
        wheels = v.wheelPositions;
        radius = v.wheelRadius;
        rest = v.suspensionRestLength;
        stiffness = v.suspensionStiffness;
        compression = v.suspensionCompression;
        relaxation = v.suspensionRelaxation;
        travel = v.maxSuspensionTravel;
        maxForce = v.maxSuspensionForce;
        slip = v.frictionSlip;
        roll = v.rollInfluence;
        scale = v.transform().lossyScale();
    }
};
} // namespace

struct VehicleSlot {
    VehicleBody* vb = nullptr;
    std::size_t index = 0;
    BodySlot* chassis = nullptr;
    std::unique_ptr<ChassisRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    VehicleKey key{};
    bool warned = false;
};

// --- the world ----------------------------------------------------------------------------------

struct PhysicsWorld::Impl final : TransformWatcher {
    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::unique_ptr<btBroadphaseInterface> broadphase = makeGroupedBroadphase();
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, broadphase.get(), &solver, &config};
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

    explicit Impl(PhysicsWorld& s) : self(s) {
        world.setGravity(toBt(gravity));
        ghosts.setGravity(toBt(gravity));
        // Fixed objects keep their boxes; moved ones are refreshed where they move.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() { dropAll(); }

    // --- lifetime ---------------------------------------------------------------------------

    void dropAll() {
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

    // --- which colliders sync looks at ------------------------------------------------------

    void queue(ColliderSlot& s) {
        if (s.pending) return;
        s.pending = true;
        pending.push_back(&s);
    }

    // A fixed collider is watched and waits to be told; any other is looked at in every sync.
    void place(ColliderSlot& s) {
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

    void unplace(ColliderSlot& s) {
        dropPolled(s);
        if (s.watching) s.transform->unwatch();
        s.watching = false;
        if (s.pending) pending.erase(std::find(pending.begin(), pending.end(), &s));
        s.pending = false;
    }

    void dropPolled(ColliderSlot& s) {
        const std::size_t i = s.polledAt;
        if (i == ColliderSlot::kNotPolled) return;
        polled[i] = polled.back();
        polled[i]->polledAt = i;
        polled.pop_back();
        s.polledAt = ColliderSlot::kNotPolled;
    }

    // A watched transform moved (or a parent did): its fixed colliders are looked at next sync.
    void transformMoved(Transform& t) override {
        for (const auto& c : t.gameObject().components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->physics_ == &self && col->slot_)
                if (col->slot_->watching) queue(*col->slot_);
    }

    template <class T> static void eraseSlot(std::vector<std::unique_ptr<T>>& v, T* s) {
        const std::size_t i = s->index;
        if (i + 1 != v.size()) {
            std::swap(v[i], v.back());
            v[i]->index = i;
        }
        v.pop_back();
    }

    BodySlot* ownerOf(const Collider& c) const {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            if (auto* rb = t->gameObject().getComponent<Rigidbody>())
                if (rb->slot_ && rb->physics_ == &self) return rb->slot_;
        return nullptr;
    }

    void addCollider(Collider& c) {
        auto s = std::make_unique<ColliderSlot>();
        s->collider = &c;
        s->transform = &c.transform();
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

    void removeCollider(ColliderSlot* s) {
        unlink(*s);
        unplace(*s);
        purgePairs(s);
        s->collider->physics_ = nullptr;
        s->collider->slot_ = nullptr;
        eraseSlot(colliders, s);
    }

    static int depthOf(const Transform& t) {
        int depth = 0;
        for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
        return depth;
    }

    void addBody(Rigidbody& rb) {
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

    void removeBody(BodySlot* b) {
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

    void addVehicle(VehicleBody& v) {
        auto s = std::make_unique<VehicleSlot>();
        s->vb = &v;
        s->index = vehicles.size();
        v.physics_ = &self;
        v.slot_ = s.get();
        vehicles.push_back(std::move(s));
        structureDirty = true;
    }

    void removeVehicle(VehicleSlot* s) {
        destroyVehicle(*s);
        s->vb->physics_ = nullptr;
        s->vb->slot_ = nullptr;
        s->vb->wheels_.clear();
        eraseSlot(vehicles, s);
    }

    void purgePairs(const ColliderSlot* s) {
        triggers.erase(std::remove_if(triggers.begin(), triggers.end(),
                                      [s](const TriggerPair& p) { return p.a == s || p.b == s; }),
                       triggers.end());
    }

    // --- shapes -----------------------------------------------------------------------------

    ShapeKey keyOf(const ColliderSlot& s) const {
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

    void buildShape(ColliderSlot& s) {
        s.key = keyOf(s);
        s.built = true;
        s.needsShape = false;
        s.excluded = false;
        s.shape.reset();
        s.mesh.reset();
        const Vec3 sc = glm::abs(s.scale);
        switch (s.kind) {
        case ShapeKind::Box: {
            const Vec3 half = glm::max(glm::abs(s.key.size) * 0.5f * sc, Vec3(1e-3f));
            auto box = std::make_unique<btBoxShape>(toBt(half));
            box->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
            s.dims = half;
            s.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: {
            const float r = std::max(std::fabs(s.key.radius) * maxAbs(sc), 1e-3f);
            s.dims = Vec3(r, 0, 0);
            s.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeKind::Capsule: {
            const int axis = std::clamp(s.key.axis, 0, 2);
            const float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
            const float r = std::max(std::fabs(s.key.radius) * across, 1e-3f);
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
            if (m.triangles().size() % 3) ++dropped;
            if (dropped)
                Log::warn("MeshCollider on '{}': {} triangles point outside its {} vertices and were dropped",
                          m.gameObject().path(), dropped, m.vertices().size());
            if (data->indices.empty()) {
                s.excluded = true; // nothing to collide with
                return;
            }
            data->bvh.build(data->vertices, data->indices);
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

    // --- linking: where a collider lives in Bullet ----------------------------------------------

    void configureObject(ColliderSlot& s, bool kinematic) {
        btCollisionObject& o = *s.object;
        int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (s.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        // Sleeping fixed objects never meet each other; moving ones stay awake.
        o.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }

    void makeObject(ColliderSlot& s, const btTransform& pose, bool kinematic) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setWorldTransform(pose);
        s.object->setInterpolationWorldTransform(pose);
        s.object->setUserPointer(&s);
        s.object->setUserIndex(kUserCollider);
        configureObject(s, kinematic);
        const bool trig = s.trigger();
        world.addCollisionObject(s.object.get(), trig ? kGroupTrigger : kGroupFixed, trig ? kMaskTrigger : kMaskFixed);
    }

    btTransform offsetIn(const ColliderSlot& s, const BodySlot& b) const { return bodyPose(b).inverse() * shapePose(s); }

    void link(ColliderSlot& s) {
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
        s.body = owner;
        if (owner) {
            s.offset = offsetIn(s, *owner);
            if (s.trigger() || s.kind == ShapeKind::Mesh) {
                s.rider = true;
                const btTransform pose = owner->body ? owner->body->getWorldTransform() * s.offset : shapePose(s);
                makeObject(s, pose, true);
                // A body's own parts never meet each other.
                if (owner->body) s.object->setIgnoreCollisionCheck(owner->body.get(), true);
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

    void unlink(ColliderSlot& s) {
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
        s.object.reset();
        s.body = nullptr;
        s.rider = false;
        s.childIndex = -1;
    }

    void promote(ColliderSlot& s) {
        // A fixed collider that moves is treated as kinematic from now on: it stays awake, so it
        // meets triggers, and it leaves the fixed ray index.
        s.moved = true;
        configureObject(s, true);
        leaveStaticIndex(s);
        mobileMembers = true;
        place(s);
    }

    void leaveStaticIndex(ColliderSlot& s) {
        if (!s.inStatic) return;
        staticIndex.kill(s.rayPos);
        s.inStatic = false;
        fixedChanged = true;
    }

    // --- bodies -------------------------------------------------------------------------------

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

    void leaveWorld(BodySlot& b) {
        if (b.ghost) {
            ghosts.removeRigidBody(b.body.get());
            --ghostCount;
        } else {
            world.removeRigidBody(b.body.get());
        }
        b.inWorld = b.ghost = false;
    }

    void rebuildBody(BodySlot& b) {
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

    void updateRiders(BodySlot& b) {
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
    void noteVersions(BodySlot& b) {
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

    // --- vehicles -----------------------------------------------------------------------------

    void destroyVehicle(VehicleSlot& v) {
        if (v.vehicle) world.removeAction(v.vehicle.get());
        v.vehicle.reset();
        v.raycaster.reset();
        if (v.chassis) {
            v.chassis->vehicle = nullptr;
            if (v.chassis->body && !v.chassis->dying && !v.chassis->params.kinematic) {
                v.chassis->body->forceActivationState(ACTIVE_TAG);
                v.chassis->body->activate(true);
            }
        }
        v.chassis = nullptr;
        v.vb->wheels_.clear();
    }

    void syncVehicle(VehicleSlot& v) {
        VehicleBody& vb = *v.vb;
        Rigidbody* rb = vb.getComponent<Rigidbody>();
        BodySlot* chassis = rb && rb->physics_ == &self ? rb->slot_ : nullptr;
        // A body that came without a vehicle and touches nothing moved in with the ghosts.
        if (chassis && chassis->ghost) rebuildBody(*chassis);
        if (chassis && (!chassis->body || !chassis->inWorld || chassis->params.kinematic)) chassis = nullptr;
        if (!chassis) {
            if (v.vehicle) destroyVehicle(v);
            if (!v.warned)
                Log::warn("VehicleBody on '{}' needs a dynamic Rigidbody on the same object", vb.gameObject().path());
            v.warned = true;
            return;
        }
        if (v.vehicle && v.chassis == chassis && v.key.matches(vb)) return;
        destroyVehicle(v);
        v.key.take(vb);
        v.chassis = chassis;
        chassis->vehicle = &v;
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = vb.suspensionStiffness;
        tuning.m_suspensionCompression = vb.suspensionCompression;
        tuning.m_suspensionDamping = vb.suspensionRelaxation;
        tuning.m_maxSuspensionTravelCm = vb.maxSuspensionTravel * 100;
        tuning.m_frictionSlip = vb.frictionSlip;
        tuning.m_maxSuspensionForce = vb.maxSuspensionForce;
        v.raycaster = std::make_unique<ChassisRaycaster>(&world, chassis->body.get());
        v.vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis->body.get(), v.raycaster.get());
        v.vehicle->setCoordinateSystem(0, 1, 2);
        const Vec3 scale = v.key.scale;
        for (std::size_t i = 0; i < vb.wheelPositions.size(); ++i) {
            btWheelInfo& w = v.vehicle->addWheel(toBt(vb.wheelPositions[i] * scale), btVector3(0, -1, 0),
                                                 btVector3(-1, 0, 0), vb.suspensionRestLength, vb.wheelRadius, tuning,
                                                 i < 2);
            w.m_rollInfluence = vb.rollInfluence;
        }
        world.addAction(v.vehicle.get());
        chassis->body->forceActivationState(DISABLE_DEACTIVATION);
        vb.wheels_.assign(vb.wheelPositions.size(), {});
        readVehicle(v);
    }

    void driveVehicle(VehicleSlot& v) {
        if (!v.vehicle) return;
        const VehicleBody& vb = *v.vb;
        const int n = v.vehicle->getNumWheels();
        for (int i = 0; i < n; ++i) {
            const bool front = i < 2;
            const bool driven = front ? vb.frontWheelDrive : vb.rearWheelDrive;
            v.vehicle->applyEngineForce(driven ? vb.engineForce() : 0.0f, i);
            v.vehicle->setBrake(vb.brake(), i);
            v.vehicle->setSteeringValue(front ? vb.steering() * kDeg2Rad : 0.0f, i);
        }
    }

    void readVehicle(VehicleSlot& v) {
        if (!v.vehicle) return;
        VehicleBody& vb = *v.vb;
        vb.speedKmh_ = v.vehicle->getCurrentSpeedKmHour();
        const Quat chassis = toQuat(v.chassis->body->getWorldTransform().getRotation());
        const int n = v.vehicle->getNumWheels();
        vb.wheels_.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto& out = vb.wheels_[static_cast<std::size_t>(i)];
            const btWheelInfo& w = v.vehicle->getWheelInfo(i);
            out.grounded = w.m_raycastInfo.m_isInContact; // before updateWheelTransform clears it
            v.vehicle->updateWheelTransform(i, false);
            out.position = toVec(w.m_worldTransform.getOrigin());
            out.rotation = chassis * glm::angleAxis(w.m_steering, Vec3(0, 1, 0)) * glm::angleAxis(w.m_rotation, Vec3(1, 0, 0));
        }
    }

    // --- sync: scripts' changes into Bullet ---------------------------------------------------

    // One collider's moves and field changes.
    void syncCollider(ColliderSlot& s) {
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
            world.updateSingleAabb(s.object.get());
            mobilePoses = true;
        }
    }

    void sync(bool forStep) {
        // Colliders: moves and field changes; those that need a new shape or home are noted, so
        // that the next pass visits them alone (a battle has thousands of colliders).
        // The slots, colliders and transforms lie all over memory: they are fetched ahead of
        // their turn, or every one of them would be a wait.
        // Fixed ones are looked at only when pending (see `polled`).
        for (std::size_t i = 0; i < polled.size(); ++i) {
            const std::size_t n = polled.size();
            if (i + 16 < n) __builtin_prefetch(polled[i + 16]);
            if (i + 8 < n) {
                const ColliderSlot& ahead = *polled[i + 8];
                __builtin_prefetch(ahead.collider);
                __builtin_prefetch(ahead.transform);
            }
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

    void applyStepInputs(BodySlot& b) {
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

    // --- after the step -----------------------------------------------------------------------

    void pull() {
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

    Vec3 velocityOf(const ColliderSlot& s) const {
        if (!s.body || !s.body->body) return Vec3(0);
        if (s.body->params.kinematic) return toVec(s.body->body->getLinearVelocity());
        return toVec(s.body->preVelocity);
    }

    void collectEvents() {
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

    Collider* live(Handle h) const {
        auto* c = static_cast<Collider*>(Object::resolve(h));
        return c && c->physics_ == &self ? c : nullptr;
    }

    template <class F> void deliver(World& w, Collider& to, Handle otherHandle, const char* name, F&& call) {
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

    void deliverEvents(World& w) {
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

    // --- queries ------------------------------------------------------------------------------

    RayShape rayShapeOf(const ColliderSlot& s) const {
        RayShape r;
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

    static std::uint32_t layerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }

    bool inBullet(const ColliderSlot& s) const {
        return !s.excluded && s.shape && (s.object || (s.body && s.childIndex >= 0));
    }

    void prepareQuery() {
        if (structureDirty || syncedFrame != Time::frameCount()) {
            syncedFrame = Time::frameCount();
            sync(false);
        }
        if (fixedChanged) {
            fixedChanged = false;
            std::size_t late = 0;
            for (auto& c : colliders)
                if (!c->inStatic && inBullet(*c) && c->fixed()) ++late;
            const std::size_t n = staticIndex.size();
            if (late > 32 + n / 8 || staticIndex.dead() > 32 + n / 4) rebuildStatic = true;
        }
        if (rebuildStatic) {
            rebuildStatic = false;
            auto& out = staticIndex.pending();
            out.clear();
            for (auto& c : colliders) {
                c->inStatic = false;
                if (inBullet(*c) && c->fixed()) out.push_back(rayShapeOf(*c));
            }
            staticIndex.build(Bvh::Split::SurfaceArea);
            auto& built = staticIndex.shapes();
            for (std::size_t i = 0; i < built.size(); ++i) {
                ColliderSlot& c = *built[i].collider->slot_;
                c.inStatic = true;
                c.rayPos = static_cast<std::uint32_t>(i);
            }
            mobileMembers = true;
        }
        // A refitted tree loosens as its bodies wander: start afresh every second or so.
        if (mobileMembers || (mobilePoses && refits >= 50)) {
            mobileMembers = mobilePoses = false;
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
            for (RayShape& r : mobileIndex.shapes()) {
                const btTransform pose = worldPoseOf(*r.collider->slot_);
                r.position = toVec(pose.getOrigin());
                r.rotation = toQuat(pose.getRotation());
            }
            mobileIndex.refit();
        }
    }

    void fill(RaycastHit& hit, const Ray& ray, const Vec3& dir, const RayIndexHit& h) const {
        Collider* c = h.shape->collider;
        hit.collider = c;
        hit.gameObject = &c->gameObject();
        hit.rigidbody = c->slot_ && c->slot_->body ? c->slot_->body->rb : nullptr;
        hit.distance = h.distance;
        hit.point = ray.origin + dir * h.distance;
        hit.normal = h.normal;
    }
};

// --- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::PhysicsWorld(World& world) : PhysicsWorld() { world.addSystem(this); }

PhysicsWorld::~PhysicsWorld() = default;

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

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask, bool hitTriggers) {
    const float len = glm::length(ray.direction);
    if (!(maxDistance > 0) || !(len > 0)) return false;
    Impl& m = *impl_;
    m.prepareQuery();
    const Vec3 dir = ray.direction / len;
    RayIndexHit h;
    h.distance = maxDistance;
    const auto mask = static_cast<std::uint32_t>(layerMask);
    bool found = m.staticIndex.raycast(ray.origin, dir, mask, hitTriggers, h);
    found = m.mobileIndex.raycast(ray.origin, dir, mask, hitTriggers, h) || found;
    if (found) m.fill(hit, ray, dir, h);
    return found;
}

int PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& out, int layerMask,
                             bool hitTriggers) {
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
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(out.size());
}

int PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                                bool hitTriggers) {
    out.clear();
    if (!(radius >= 0)) return 0;
    Impl& m = *impl_;
    m.prepareQuery();
    if (m.aabbsStale) {
        m.world.updateAabbs();
        m.aabbsStale = false;
    }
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
            const bool probeFirst = w0->getCollisionObject() == probe;
            const ColliderSlot* s = probeFirst ? impl->colliderOf(w1->getCollisionObject(), i1)
                                               : impl->colliderOf(w0->getCollisionObject(), i0);
            if (!s || (s->trigger() && !triggers)) return 0;
            if (!((1u << (static_cast<unsigned>(s->layer) & 31u)) & mask)) return 0;
            if (std::find(out->begin(), out->end(), s->collider) == out->end()) out->push_back(s->collider);
            return 0;
        }
    } cb;
    cb.impl = &m;
    cb.probe = &probe;
    cb.out = &out;
    cb.mask = static_cast<std::uint32_t>(layerMask);
    cb.triggers = hitTriggers;
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    m.world.contactTest(&probe, cb);
    return static_cast<int>(out.size());
}

void PhysicsWorld::syncTransforms() {
    impl_->sync(false);
    impl_->syncedFrame = Time::frameCount();
}

std::size_t PhysicsWorld::colliderCount() const {
    std::size_t n = 0;
    for (const auto& s : impl_->colliders)
        if (!s->excluded) ++n;
    return n;
}
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::collectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles) const {
    auto box = [&](const Vec3& c, const Quat& q, const Vec3& h, bool mirrored) {
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 8; ++i)
            vertices.push_back(c + q * Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
        // Corner i has x from bit 0, y from bit 1, z from bit 2; each face wound outwards.
        static constexpr int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                             {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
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
        const bool mirrored = scale.x * scale.y * scale.z < 0;
        const Vec3 sc = glm::abs(scale);
        const Quat q = t.rotation();
        switch (s.kind) {
        case ShapeKind::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            box(t.transformPoint(b.center()), q, glm::abs(b.size()) * 0.5f * sc, false);
            break;
        }
        case ShapeKind::Sphere: {
            const auto& b = static_cast<const SphereCollider&>(c);
            box(t.transformPoint(b.center()), q, Vec3(std::fabs(b.radius()) * maxAbs(sc)), false);
            break;
        }
        case ShapeKind::Capsule: {
            const auto& b = static_cast<const CapsuleCollider&>(c);
            const int axis = std::clamp(b.direction(), 0, 2);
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
            for (std::size_t i = 0; i + 2 < m.triangles().size(); i += 3) {
                const int a = m.triangles()[i], b = m.triangles()[i + 1], d = m.triangles()[i + 2];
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
