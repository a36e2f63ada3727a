// Raycast vehicles: Bullet's vehicle on the chassis body of a VehicleBody's Rigidbody, built
// again whenever its settings change, driven before each step and read after it.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/Log.h"
#include "platform/physics/VehicleBody.h"

namespace zk {

namespace {
// Wheel rays that skip their own chassis and anything without contact response (triggers).
class ChassisRaycaster final : public btVehicleRaycaster {
public:
    ChassisRaycaster(btDynamicsWorld* world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}

    // Called by Bullet for each wheel's suspension ray. On a miss it returns null, which leaves
    // the wheel in the air, and `result` is not written.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                : ClosestRayResultCallback(a, b), self(s) {}
            // Decides before the shape itself is tested, so a rejected object can't hide the
            // ground behind it. The base call still applies the ray's collision group and mask.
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
        // The fraction runs from 0 at `from` to 1 at `to`. Bullet's ray is rest length plus radius
        // long: with 0.3 and 0.4, a fraction of 0.75 puts the ground 0.525 from the anchor and
        // leaves the suspension 0.125 long.
        result.m_distFraction = cb.m_closestHitFraction;
        // Any non-null answer is a hit; the vehicle treats the ground as fixed.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld* world_;
    const btCollisionObject* chassis_;
};
} // namespace

// Covers only what is baked into the Bullet vehicle when it is built. Drive flags, engine force,
// brake and steering are absent because driveVehicle hands them over afresh.
bool VehicleKey::matches(const VehicleBody& v) const {
    return wheels == v.wheelPositions && radius == v.wheelRadius && rest == v.suspensionRestLength &&
           stiffness == v.suspensionStiffness && compression == v.suspensionCompression &&
           relaxation == v.suspensionRelaxation && travel == v.maxSuspensionTravel &&
           maxForce == v.maxSuspensionForce && slip == v.frictionSlip && roll == v.rollInfluence &&
           scale == v.transform().lossyScale();
}
// Must copy exactly the fields that matches() compares: one compared but not copied could force a
// rebuild at every sync.
void VehicleKey::take(const VehicleBody& v) {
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

// Only registers the slot; the Bullet vehicle is built by a later syncVehicle, once a usable
// chassis exists.
void PhysicsWorld::Impl::addVehicle(VehicleBody& v) {
    auto s = std::make_unique<VehicleSlot>();
    s->vb = &v;
    s->index = vehicles.size();
    v.physics_ = &self;
    v.slot_ = s.get();
    vehicles.push_back(std::move(s));
    structureDirty = true;
}

// The slot is erased last, since destroyVehicle and the lines after it still go through it.
void PhysicsWorld::Impl::removeVehicle(VehicleSlot* s) {
    destroyVehicle(*s);
    s->vb->physics_ = nullptr;
    s->vb->slot_ = nullptr;
    s->vb->wheels_.clear();
    eraseSlot(vehicles, s);
}

// Also runs on a slot that was never built. The order matters: the world must let go of the action
// before the vehicle is freed, and the vehicle holds a plain pointer to the raycaster.
void PhysicsWorld::Impl::destroyVehicle(VehicleSlot& v) {
    if (v.vehicle) world.removeAction(v.vehicle.get());
    v.vehicle.reset();
    v.raycaster.reset();
    if (v.chassis) {
        v.chassis->vehicle = nullptr;
        if (v.chassis->body && !v.chassis->dying && !v.chassis->params.kinematic) {
            // Undoes the DISABLE_DEACTIVATION set by syncVehicle, so the body can sleep again. It
            // has to be forced, because Bullet's ordinary state change leaves that state alone.
            v.chassis->body->forceActivationState(ACTIVE_TAG);
            v.chassis->body->activate(true);
        }
    }
    v.chassis = nullptr;
    v.vb->wheels_.clear();
}

void PhysicsWorld::Impl::syncVehicle(VehicleSlot& v) {
    VehicleBody& vb = *v.vb;
    Rigidbody* rb = vb.getComponent<Rigidbody>();
    BodySlot* chassis = rb && rb->physics_ == &self ? rb->slot_ : nullptr;
    // A body that came without a vehicle and touches nothing moved in with the ghosts.
    if (chassis && chassis->ghost) rebuildBody(*chassis);
    // From here on, a missing body, one outside the world and a kinematic one all count as no
    // chassis, and an existing vehicle is torn down.
    if (chassis && (!chassis->body || !chassis->inWorld || chassis->params.kinematic)) chassis = nullptr;
    if (!chassis) {
        if (v.vehicle) destroyVehicle(v);
        // The flag lives in the slot, so repeated syncs without a chassis log a single warning.
        if (!v.warned)
            Log::warn("VehicleBody on '{}' needs a dynamic Rigidbody on the same object", vb.gameObject().path());
        v.warned = true;
        return;
    }
    // A different chassis forces a rebuild even with equal settings, as the vehicle and its
    // raycaster are both bound to one body.
    if (v.vehicle && v.chassis == chassis && v.key.matches(vb)) return;
    destroyVehicle(v);
    v.key.take(vb);
    v.chassis = chassis;
    chassis->vehicle = &v;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = vb.suspensionStiffness;
    tuning.m_suspensionCompression = vb.suspensionCompression;
    tuning.m_suspensionDamping = vb.suspensionRelaxation;
    // Bullet takes the travel in centimetres: 0.5 units become 50.
    tuning.m_maxSuspensionTravelCm = vb.maxSuspensionTravel * 100;
    tuning.m_frictionSlip = vb.frictionSlip;
    tuning.m_maxSuspensionForce = vb.maxSuspensionForce;
    v.raycaster = std::make_unique<ChassisRaycaster>(&world, chassis->body.get());
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis->body.get(), v.raycaster.get());
    // Axis indices for right, up and forward: X, Y and Z.
    v.vehicle->setCoordinateSystem(0, 1, 2);
    const Vec3 scale = v.key.scale;
    for (std::size_t i = 0; i < vb.wheelPositions.size(); ++i) {
        // Only the anchor is scaled, axis by axis: (-0.8, 0, 1.3) at scale 2 goes in as (-1.6, 0,
        // 2.6), while rest length and radius pass unchanged.
        btWheelInfo& w = v.vehicle->addWheel(toBt(vb.wheelPositions[i] * scale), btVector3(0, -1, 0),
                                             btVector3(-1, 0, 0), vb.suspensionRestLength, vb.wheelRadius, tuning,
                                             i < 2);
        // Bullet's tuning struct has no roll influence, so it is set on each wheel.
        w.m_rollInfluence = vb.rollInfluence;
    }
    world.addAction(v.vehicle.get());
    chassis->body->forceActivationState(DISABLE_DEACTIVATION);
    vb.wheels_.assign(vb.wheelPositions.size(), {});
    // Fills the wheel states at once, so they hold real poses even before the first step.
    readVehicle(v);
}

void PhysicsWorld::Impl::driveVehicle(VehicleSlot& v) {
    if (!v.vehicle) return;
    const VehicleBody& vb = *v.vb;
    const int n = v.vehicle->getNumWheels();
    for (int i = 0; i < n; ++i) {
        const bool front = i < 2;
        const bool driven = front ? vb.frontWheelDrive : vb.rearWheelDrive;
        // Bullet keeps the last force given to a wheel, so undriven wheels are written a zero;
        // otherwise a drive flag switched off would leave them pulling.
        v.vehicle->applyEngineForce(driven ? vb.engineForce() : 0.0f, i);
        v.vehicle->setBrake(vb.brake(), i);
        v.vehicle->setSteeringValue(front ? vb.steering() * kDeg2Rad : 0.0f, i);
    }
}

void PhysicsWorld::Impl::readVehicle(VehicleSlot& v) {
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
        // False asks for the chassis' actual pose rather than the interpolated one, in line with
        // the rotation read above.
        v.vehicle->updateWheelTransform(i, false);
        out.position = toVec(w.m_worldTransform.getOrigin());
        // Applied right to left: spin about the axle, then steering about the chassis' up axis,
        // then the chassis itself. Steered by 90 degrees, the axle (1, 0, 0) points to (0, 0, -1)
        // in the chassis' frame, whatever the spin.
        out.rotation = chassis * glm::angleAxis(w.m_steering, Vec3(0, 1, 0)) * glm::angleAxis(w.m_rotation, Vec3(1, 0, 0));
    }
}

} // namespace zk
