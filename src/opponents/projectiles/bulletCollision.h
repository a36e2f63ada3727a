#pragma once
// A visual bullet: flies straight along its own forward axis 10 units a frame (a fixed step per
// frame, not per second) and is gone after 5 seconds, or as soon as it enters the "Player" or a
// "Knight" other than the one who fired it. It does no damage of its own.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class bulletCollision : public Behaviour {
    ZK_TYPE(bulletCollision)

    Ref<GameObject> arrowOwner;

    static void describe(TypeBuilder<bulletCollision>& t);

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace zk
