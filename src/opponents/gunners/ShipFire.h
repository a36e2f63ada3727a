#pragma once
// The gun of a ship (or any character whose Shooter drives its animator's "Attacking"): in the
// last 5 % of each attack cycle it releases a projectile from arrowSpawner, then waits fireRate
// seconds before it may release the next. The projectile flies by its own behaviour.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace zk {

template <class T> class TypeBuilder;
class Animator;

class ShipFire : public Behaviour {
    ZK_TYPE(ShipFire)

    Ref<Transform> arrowSpawner;
    Template animationArrow;
    float fireRate = 0;

    static void describe(TypeBuilder<ShipFire>& t);

    void start() override;
    void update() override;
    void onDisable() override;

    Sequence shoot();

private:
    bool shooting = false;
    Ref<GameObject> bullet;
    Ref<Animator> animator;
};

} // namespace zk
