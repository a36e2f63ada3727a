#pragma once
// Keeps the main camera behind and above a target: turns smoothly to the target's heading,
// rises or sinks smoothly to a set height above it, stays a set horizontal distance behind it
// and always looks at it. Runs after every frame update, so it sees the target's final pose.
//
// Framings: SetTarget (standard) and SetTarget0 (the close one of level 1). The message "SetTar"
// (sent up from the timed missions' camera) changes the target only and keeps the framing the
// scene gives. Clearing one of the
// static changecamN flags asks for a swing to targetN with that switch's own framing at the
// next camera update; the flag is set again as the switch is applied. Damping is per second
// of scaled time, so the camera stops following while the game is frozen. A wall between the
// camera and its target brings the camera in front of it (CameraProbe).
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/physics/CameraProbe.h"

namespace zk {

template <class T> class TypeBuilder;

class SmoothFollow : public Behaviour {
    ZK_TYPE(SmoothFollow)

    Ref<Transform> target;
    Ref<Transform> target1, target2, target3, target4, target5;
    Ref<Transform> target6, target7, target8, target9, target10;
    float distance = 10;
    float height = 5;
    float rotationDamping = 0;
    float heightDamping = 0;

    // false requests the switch.
    static inline bool changecam1 = true, changecam2 = true, changecam3 = true, changecam4 = true,
                       changecam5 = true, changecam6 = true, changecam7 = true, changecam8 = true,
                       changecam9 = true, changecam10 = true;

    static void describe(TypeBuilder<SmoothFollow>& t);

    void start() override;
    void lateUpdate() override;

    void SetTarget(Transform* player);
    void SetTarget0(Transform* player);
    void SetTar(GameObject* anchor);
    void changetar();
    void changetar2();
    void changetar3();

private:
    void setTargetObject(GameObject* player);

    CameraProbe probe_;
    bool probedLast_ = false;
    float wantedHeight_ = 0;
    void setTarget0Object(GameObject* player);
};

} // namespace zk
