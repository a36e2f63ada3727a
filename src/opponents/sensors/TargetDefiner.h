#pragma once
// A trigger volume that remembers the first "ene1" character to enter it, shared by every such
// volume and kept across scenes, and logs its name each frame while it is remembered. Anything
// else entering any of the volumes makes them all forget; so does the character's destruction.
#include "platform/core/Behaviour.h"

namespace zk {

class TargetDefiner : public Behaviour {
    ZK_TYPE(TargetDefiner)

    static inline Ref<GameObject> target;

    void update() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace zk
