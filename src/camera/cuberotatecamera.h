#pragma once
// Turns a camera rig slowly about its own vertical axis.
// A fixed angle per frame, not per second: it spins faster at higher frame rates.
#include "platform/core/Behaviour.h"

namespace zk {

class cuberotatecamera : public Behaviour {
    ZK_TYPE(cuberotatecamera)

    void update() override;
};

} // namespace zk
