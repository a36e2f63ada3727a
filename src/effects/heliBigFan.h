#pragma once
// Spins a helicopter's main rotor about its own vertical axis.
// A fixed angle per frame, not per second: it spins faster at higher frame rates.
#include "platform/core/Behaviour.h"

namespace zk {

class heliBigFan : public Behaviour {
    ZK_TYPE(heliBigFan)

    void update() override;
};

} // namespace zk
