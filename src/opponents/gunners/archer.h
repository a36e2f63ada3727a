#pragma once
// The bow of a ranged gunner: sits beside its Shooter, which sets the animator's "Attacking".
// In the last 5 % of each attack cycle it looses an arrow from arrowSpawner, at most one every
// half second, and after all frame updates gives that arrow one push towards the Shooter's
// current target, scaled with the distance and the difference in height; without a target the
// push waits until there is one. The arrow prop on the bow shows between 25 % and 95 % of any
// animation cycle, attacking or not, so the bow looks drawn before each shot.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace zk {

template <class T> class TypeBuilder;
class Animator;

class archer : public Behaviour {
    ZK_TYPE(archer)

    Template arrow;
    Ref<Transform> arrowSpawner;
    Ref<GameObject> animationArrow;

    static void describe(TypeBuilder<archer>& t);

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

    Sequence shoot();

private:
    bool shooting = false;
    bool addArrowForce = false;
    Ref<GameObject> newArrow;
    float shootingForce = 0;
    Ref<Animator> animator;
};

} // namespace zk
