/*
 * Chases the player's current position frame by frame. update sends the agent there, picks its
 * speed from the distance and switches the attack flag, using the agent and animator that start
 * fetched. `check` remembers an arrival, so the flag is set once until the player gets away.
 */
#include "opponents/chasers/FollowPlayer.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/nav/NavMeshAgent.h"

namespace zk {

namespace {
constexpr float kFarBehind = 100;
constexpr float kRunSpeed = 20;
constexpr float kWalkSpeed = 10;
} // namespace

ZK_DEFINE_TYPE(FollowPlayer, "FollowPlayer")

void FollowPlayer::describe(TypeBuilder<FollowPlayer>& t) { t.field("player", &FollowPlayer::player, Required); }

void FollowPlayer::start() {
    check = false;
    agent = getComponent<NavMeshAgent>();
    animator = getComponent<Animator>();
}

void FollowPlayer::update() {
    if (!player) return;
    const Vec3 goal = player->transform().position();
    agent->setDestination(goal);
    distance = glm::distance(goal, transform().position());
    // At exactly 100 units it runs at 20; at 99 it walks at 10.
    agent->setSpeed(distance >= kFarBehind ? kRunSpeed : kWalkSpeed);
    if (distance <= agent->stoppingDistance()) {
        if (!check) {
            check = true;
            animator->setBool("Attacking", true);
        }
    } else {
        check = false;
        animator->setBool("Attacking", false);
    }
}

} // namespace zk
