#pragma once
// Walks its character to `target` with its navigation agent at the agent's own speed and,
// once on each arrival within the stopping distance, makes it attack ("canidle" off,
// "Attacking" on); away from it "Attacking" is cleared every frame.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;
class Animator;
class NavMeshAgent;

class Tutorial : public Behaviour {
    ZK_TYPE(Tutorial)

    Ref<GameObject> target;

    static void describe(TypeBuilder<Tutorial>& t);

    void start() override;
    void update() override;

private:
    Ref<NavMeshAgent> agent;
    float distance = 0;
    bool check = false;
    Ref<Animator> animator;
};

} // namespace zk
