#pragma once
// Walks its character after `player` (any object) with its navigation agent, fast when 100 units
// or more behind, and sets "Attacking" on its animator once on each arrival within the agent's
// stopping distance; away from it "Attacking" is cleared every frame.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;
class Animator;
class NavMeshAgent;

class FollowPlayer : public Behaviour {
    ZK_TYPE(FollowPlayer)

    Ref<GameObject> player;

    static void describe(TypeBuilder<FollowPlayer>& t);

    void start() override;
    void update() override;

private:
    Ref<NavMeshAgent> agent;
    float distance = 0;
    bool check = false; // arrived, and the arrival animation is set
    Ref<Animator> animator;
};

} // namespace zk
