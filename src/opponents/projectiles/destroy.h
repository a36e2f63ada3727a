#pragma once
// Removes its object 3 seconds of game time after it was first enabled: spent effects, shells.
#include "platform/core/Behaviour.h"

namespace zk {

class destroy : public Behaviour {
    ZK_TYPE(destroy)

    void start() override;
};

} // namespace zk
