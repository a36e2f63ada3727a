#pragma once
// Flies a camera along the scene's "camFollow" path, over and over, while it keeps turning
// towards a target. The turn eases in at a rate of twice the frame time per frame, so the camera
// lags a little behind a target that moves and holds still while the game is frozen.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class CamFollowScript : public Behaviour {
    ZK_TYPE(CamFollowScript)

    Ref<GameObject> target;

    static void describe(TypeBuilder<CamFollowScript>& t);

    void start() override;
    void update() override;
};

} // namespace zk
