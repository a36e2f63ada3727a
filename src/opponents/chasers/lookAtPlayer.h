#pragma once
// Chases the active player form (the object tagged "Player") with its navigation agent, fast
// when 100 units or more away, and stops running once within the agent's stopping distance,
// where it also faces the player when more than 10 units off. While the form it chased is
// switched off it keeps going to that form's last place rather than looking for another.
#include "platform/core/Behaviour.h"

namespace zk {

class Animator;
class NavMeshAgent;

class lookAtPlayer : public Behaviour {
    ZK_TYPE(lookAtPlayer)

    void start() override;
    void update() override;

private:
    Ref<GameObject> target;
    Ref<NavMeshAgent> agent;
    bool check = false;
    Ref<Animator> animator;
};

} // namespace zk
