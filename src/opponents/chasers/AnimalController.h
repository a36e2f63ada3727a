#pragma once
// An animal's health. It lives while `lives` is above 0 (shots and blows lower it from outside);
// in the first frame at 0 or below it counts as killed for the timed missions, refills the
// player's blood level by 0.4, leaves its death effect under the game manager and is destroyed.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class AnimalController : public Behaviour {
    ZK_TYPE(AnimalController)

    int lives = 0;
    Template dieEffect;

    static void describe(TypeBuilder<AnimalController>& t);

    void update() override;
};

} // namespace zk
