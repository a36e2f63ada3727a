#include "camera/SmoothFollow.h"

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"

#include <array>

namespace zk {
namespace {

struct Switch {
    bool* flag;
    Ref<Transform> SmoothFollow::*target;
    float distance;
    float height;
};

// Applied in this order, so when several are requested in one frame the last one wins.
const std::array<Switch, 10>& switches() {
    static const std::array<Switch, 10> table{{
        {&SmoothFollow::changecam1, &SmoothFollow::target1, 0.61f, 0},
        {&SmoothFollow::changecam2, &SmoothFollow::target2, 8.72f, 3.62f},
        {&SmoothFollow::changecam3, &SmoothFollow::target3, 8.72f, 3.62f},
        {&SmoothFollow::changecam4, &SmoothFollow::target4, 8.72f, 3.62f},
        {&SmoothFollow::changecam5, &SmoothFollow::target5, 8.72f, 3.62f},
        {&SmoothFollow::changecam6, &SmoothFollow::target6, 8.72f, 3.62f},
        {&SmoothFollow::changecam7, &SmoothFollow::target7, 20.4f, 13.4f},
        {&SmoothFollow::changecam8, &SmoothFollow::target8, 8.72f, 3.62f},
        {&SmoothFollow::changecam9, &SmoothFollow::target9, 8.72f, -1.11f},
        {&SmoothFollow::changecam10, &SmoothFollow::target10, 20.4f, 13.4f},
    }};
    return table;
}

float lerpAngle(float from, float to, float t) { return from + deltaAngle(from, to) * clamp01(t); }

} // namespace

ZK_DEFINE_TYPE(SmoothFollow, "SmoothFollow")

void SmoothFollow::describe(TypeBuilder<SmoothFollow>& t) {
    t.field("target", &SmoothFollow::target);
    t.field("target1", &SmoothFollow::target1);
    t.field("target2", &SmoothFollow::target2);
    t.field("target3", &SmoothFollow::target3);
    t.field("target4", &SmoothFollow::target4);
    t.field("target5", &SmoothFollow::target5);
    t.field("target6", &SmoothFollow::target6);
    t.field("target7", &SmoothFollow::target7);
    t.field("target8", &SmoothFollow::target8);
    t.field("target9", &SmoothFollow::target9);
    t.field("target10", &SmoothFollow::target10);
    t.field("distance", &SmoothFollow::distance);
    t.field("height", &SmoothFollow::height);
    t.field("rotationDamping", &SmoothFollow::rotationDamping);
    t.field("heightDamping", &SmoothFollow::heightDamping);
    t.op("SetTarget", &SmoothFollow::setTargetObject);
    t.op("SetTarget0", &SmoothFollow::setTarget0Object);
    t.op("SetTar", &SmoothFollow::SetTar);
    t.op("changetar", &SmoothFollow::changetar);
    t.op("changetar2", &SmoothFollow::changetar2);
    t.op("changetar3", &SmoothFollow::changetar3);
}

void SmoothFollow::start() {
    // A request left over from the scene before must not swing this scene's camera.
    for (const Switch& s : switches()) *s.flag = true;
}

void SmoothFollow::SetTarget(Transform* player) {
    probe_.reset();
    target = player;
    distance = 8.72f;
    height = 5.39f;
}

void SmoothFollow::SetTarget0(Transform* player) {
    probe_.reset();
    target = player;
    distance = 3.92f;
    height = 1.41f;
}

void SmoothFollow::SetTar(GameObject* anchor) { target = anchor ? &anchor->transform() : nullptr; }

void SmoothFollow::setTargetObject(GameObject* player) { SetTarget(player ? &player->transform() : nullptr); }
void SmoothFollow::setTarget0Object(GameObject* player) { SetTarget0(player ? &player->transform() : nullptr); }

void SmoothFollow::changetar() { target = target2; }
void SmoothFollow::changetar2() { target = target3; }
void SmoothFollow::changetar3() { target = target4; }

void SmoothFollow::lateUpdate() {
    if (!target) return;
    for (const Switch& s : switches()) {
        if (*s.flag) continue;
        target = this->*s.target;
        distance = s.distance;
        height = s.height;
        *s.flag = true;
    }
    // A switch to an unset target leaves the camera where it is from then on.
    if (!target) return;

    const Transform& aim = *target;
    Transform& self = transform();
    const float dt = Time::deltaTime();
    const Vec3 aimPosition = aim.position();
    const float heading = lerpAngle(self.eulerAngles().y, aim.eulerAngles().y, rotationDamping * dt);
    // The height eases from where the camera would have stood, not from where a wall put it.
    const float fromHeight = probedLast_ ? wantedHeight_ : self.position().y;
    const float currentHeight = lerp(fromHeight, aimPosition.y + height, clamp01(heightDamping * dt));

    Vec3 position = aimPosition - quatFromEuler(Vec3(0, heading, 0)) * Vec3(0, 0, 1) * distance;
    position.y = currentHeight;
    wantedHeight_ = position.y;
    // In front of the walls between the camera and what it follows; on the same line, so the
    // heading read back next frame is the one it would have had.
    self.setPosition(probe_.place(aimPosition, position, dt));
    probedLast_ = probe_.pulledIn();
    self.lookAt(aimPosition);
}

} // namespace zk
