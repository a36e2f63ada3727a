#pragma once
// A scripted shooter for show: emits a muzzle flash from bulletSpaner every 0.2 seconds for as
// long as it is enabled, with no target and no animation to wait for.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace zk {

template <class T> class TypeBuilder;

class VideoShooting : public Behaviour {
    ZK_TYPE(VideoShooting)

    Ref<Transform> bulletSpaner;
    Template ignition;

    static void describe(TypeBuilder<VideoShooting>& t);

    void update() override;
    void onDisable() override;

    Sequence shoot();

private:
    Ref<GameObject> clone;
    bool shooting = false;
};

} // namespace zk
