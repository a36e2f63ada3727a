#pragma once
// A gun fired from the keyboard: the "return" key sends a bullet from the muzzle at 100 units a
// second along the bullet's own forward, at most one every half second of game time, the first
// only half a second after the gun was enabled.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace zk {

template <class T> class TypeBuilder;

class EnemybulletShooter : public Behaviour {
    ZK_TYPE(EnemybulletShooter)

    Ref<Transform> spawner; // the muzzle
    Template bullet;

    static void describe(TypeBuilder<EnemybulletShooter>& t);

    void start() override;
    void update() override;

private:
    float timetofire = 0;
};

} // namespace zk
