#pragma once
// Rolls a wheel about its own axle, its sideways axis.
// A fixed angle per frame, not per second: it spins faster at higher frame rates.
#include "platform/core/Behaviour.h"

namespace zk {

class tyrerotate : public Behaviour {
    ZK_TYPE(tyrerotate)

    void update() override;
};

} // namespace zk
