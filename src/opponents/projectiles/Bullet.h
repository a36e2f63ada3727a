#pragma once
// A short-lived bullet for show: it creeps along its own forward and is gone after 2 seconds of
// real time, so that a paused game does not keep it hanging in the air.
#include "platform/core/Behaviour.h"

namespace zk {

class Bullet : public Behaviour {
    ZK_TYPE(Bullet)

    void start() override;
    void update() override;

private:
    double startTime = 0;
};

} // namespace zk
