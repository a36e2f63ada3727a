#pragma once
// Removes its object a fixed time after it first starts: effects, shells and other one-shot
// objects that templates spawn and nobody else cleans up. Counts scaled time, so a frozen game
// keeps its effects on screen.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class DestroyAfter final : public Behaviour {
    ZK_TYPE(DestroyAfter)
    float seconds = 2;

    static void describe(TypeBuilder<DestroyAfter>& t);
    void start() override;
};

} // namespace zk
