#pragma once
// The firing half of a gunner or tank: sits on the same object as its Shooter and watches that
// object's animator. In the last 5 % of each attack cycle, when no launch is waiting out its
// fireRate, it launches two projectiles from arrowSpawner: a visual bullet that flies straight on
// by itself and a physical arrow that gets one push, after all frame updates, towards the
// Shooter's current target (the push waits for a target).
//
// In tank mode the launcher also looks 10 units down its barrel. While something is there it
// fires when it may; and while its tank strikes the player and the barrel meets something other
// than the player (a house, a "gunShop") without firing, the tank holds behiendTheHouse. The flag
// stands only in frames in which some tank holds it: each tank that does not hold it clears it,
// unless another has held it already in that frame.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>

namespace zk {

template <class T> class TypeBuilder;
class Animator;

class FireController : public Behaviour {
    ZK_TYPE(FireController)

    Template arrow;
    Ref<Transform> arrowSpawner;
    Template animationArrow;
    float fireRate = 0;
    bool amITank = false;
    Vec3 frontoffSets{0, 0, 0};

    // While set, enemy gunners that attack the player do not lower its health. Cleared whenever
    // a launcher starts, and when a tank's launcher goes (so no mission starts with it set).
    static inline bool behiendTheHouse = false;
    // The frame in which a tank last held it (-1: none yet).
    static inline std::int64_t heldInFrame = -1;

    bool shooting = false;
    bool addArrowForce = false;
    Ref<GameObject> newArrow;
    Ref<GameObject> bullet;
    float shootingForce = 0;
    RaycastHit hit; // what the look-ahead met; its pointers hold only in the frame of the cast

    static void describe(TypeBuilder<FireController>& t);

    void start() override;
    void update() override;
    void fetchAhead(bool near) const override;
    void lateUpdate() override;
    void onDisable() override;

    Sequence shoot();

private:
    // Whether this tank holds behiendTheHouse this frame.
    void hold(bool held);

    Ref<Animator> animator;
};

} // namespace zk
