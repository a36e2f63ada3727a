#pragma once
// Spins a helicopter's tail rotor about its own sideways axis.
// A fixed angle per frame, not per second: it spins faster at higher frame rates.
#include "platform/core/Behaviour.h"

namespace zk {

class heliSmallFan : public Behaviour {
    ZK_TYPE(heliSmallFan)

    void update() override;
};

} // namespace zk
