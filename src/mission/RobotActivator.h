#pragma once
// A trigger volume of level 2 that wakes one sleeping robot when the player walks in, counts it
// for the mission's objective and then removes itself, so each trigger counts once.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class RobotActivator : public Behaviour {
    ZK_TYPE(RobotActivator)

    Ref<GameObject> robot;

    static void describe(TypeBuilder<RobotActivator>& t);

    void onTriggerEnter(Collider& other) override;

private:
    bool used_ = false;
};

} // namespace zk
