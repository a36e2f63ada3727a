#pragma once
// A player projectile: it flies 20 units a frame along its own forward (a step per frame, not
// per second) and is gone after 5 seconds of game time. It ends on anything tagged "ene1" and
// on an animal, which loses 10 lives and gets the hit effect; it passes through the rest.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class PlayerFire : public Behaviour {
    ZK_TYPE(PlayerFire)

    Template hitParticle;
    Ref<GameObject> hitClone;

    static void describe(TypeBuilder<PlayerFire>& t);

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace zk
