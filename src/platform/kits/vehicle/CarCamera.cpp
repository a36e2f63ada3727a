/*
 * Eases a yaw and a position towards a spot behind and above the target, then passes the result
 * through the probe and looks at the car. Enabling the camera or giving it a new target clears
 * snapped_, so the next lateUpdate() jumps straight to the spot instead of sweeping across the
 * scene.
 */
#include "platform/kits/vehicle/CarCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"

#include <cmath>

namespace zk {

ZK_DEFINE_TYPE(CarCamera, "CarCamera")

void CarCamera::describe(TypeBuilder<CarCamera>& t) {
    t.field("target", &CarCamera::target);
    t.field("distance", &CarCamera::distance);
    t.field("height", &CarCamera::height);
    t.field("lookHeight", &CarCamera::lookHeight);
    t.field("positionDamping", &CarCamera::positionDamping);
    t.field("rotationDamping", &CarCamera::rotationDamping);
    t.op("SetTarget", &CarCamera::setTarget);
}

void CarCamera::setTarget(Ref<GameObject> car) {
    // A null car clears the target, and lateUpdate() then leaves the camera where it is.
    target = car ? &car->transform() : nullptr;
    snapped_ = false;
}

void CarCamera::onEnable() { snapped_ = false; }

void CarCamera::snapProbe() {
    probe_.reset();
    probedLast_ = false;
}

void CarCamera::snap() {
    yaw_ = target->eulerAngles().y;
    snapped_ = true;
    snapProbe();
}

void CarCamera::lateUpdate() {
    if (!target) return;
    const bool first = !snapped_;
    if (first) snap();
    const float dt = Time::deltaTime();
    // Ease the heading the short way round.
    yaw_ += deltaAngle(yaw_, target->eulerAngles().y) * (1 - std::exp(-rotationDamping * dt));
    const Quat heading = quatFromEuler({0, yaw_, 0});
    const Vec3 wanted = target->position() + heading * Vec3(0, height, -distance);
    Transform& self = transform();
    // The easing goes on from where the camera would have stood, not from where a wall put it.
    const Vec3 from = probedLast_ ? eased_ : self.position();
    // The exponential share makes the easing independent of frame rate: two half frames close as
    // much of a gap as one whole frame. Damping 6 at 1/60 s closes about 9.5 % of it.
    Vec3 at = first ? wanted : lerp(from, wanted, 1 - std::exp(-positionDamping * dt));
    // At the default distance of 8, a gap above 48 units is jumped rather than eased.
    if (glm::length(at - wanted) > distance * 6) {
        at = wanted; // the car was put somewhere else
        probe_.reset();
    }
    eased_ = at;
    const Vec3 look = target->position() + Vec3(0, lookHeight, 0);
    self.setPosition(probe_.place(look, at, dt));
    probedLast_ = probe_.pulledIn();
    self.lookAt(look);
}

} // namespace zk
