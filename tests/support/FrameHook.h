#pragma once
// Runs a test's actions inside a frame: `onUpdate` in its update (after the behaviours before it,
// before the frame's sequences resume), `onLateUpdate` after every update, before the end of
// the frame replaces a scene. Each runs once, then clears itself.
#include "platform/core/Behaviour.h"

#include <functional>

namespace zk::test {

class FrameHook : public Behaviour {
    ZK_TYPE(FrameHook)
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

    void update() override;
    void lateUpdate() override;
};

} // namespace zk::test
