#pragma once
// Removes its object `destroyTime` seconds of game time after it was first enabled.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class destroyAnimal : public Behaviour {
    ZK_TYPE(destroyAnimal)

    float destroyTime = 0;

    static void describe(TypeBuilder<destroyAnimal>& t);

    void start() override;
};

} // namespace zk
