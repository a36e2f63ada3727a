#pragma once
// Internal to src/platform/physics: what the physics world keeps for each collider, body and
// vehicle (the public headers only name the slots), and the conversions to and from Bullet, whose
// headers are included by the physics world's own files and nowhere else.
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/TriangleBvh.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace zk {

class Collider;
class Rigidbody;
class Transform;
class VehicleBody;

// --- conversions and constants -----------------------------------------------------------------

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

inline bool samePose(const btTransform& a, const btTransform& b, float eps = 1e-6f) {
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < eps;
}

inline bool isIdentity(const btTransform& t) { return samePose(t, btTransform::getIdentity()); }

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

// What a Bullet object's user pointer points at.
enum UserKind { kUserCollider = 1, kUserBody = 2 };

constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

// Drag as designers know it (v *= 1 / (1 + drag dt) each step) in Bullet's terms
// (v *= (1 - d)^dt).
inline float bulletDamping(float drag) {
    if (!(drag > 0)) return 0;
    const float dt = Time::fixedDeltaTime();
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

inline float maxAbs(const Vec3& v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }

inline std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

// --- slots: what the physics world keeps for each component ------------------------------------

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

// The settings a vehicle was built from.
struct VehicleKey {
    std::vector<Vec3> wheels;
    float radius = 0, rest = 0, stiffness = 0, compression = 0, relaxation = 0, travel = 0, maxForce = 0, slip = 0,
          roll = 0;
    Vec3 scale{1, 1, 1};

    bool matches(const VehicleBody& v) const;
    void take(const VehicleBody& v);
};

struct VehicleSlot {
    VehicleBody* vb = nullptr;
    std::size_t index = 0;
    BodySlot* chassis = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster; // wheel rays that skip their own chassis
    std::unique_ptr<btRaycastVehicle> vehicle;
    VehicleKey key{};
    bool warned = false;
};

} // namespace zk
