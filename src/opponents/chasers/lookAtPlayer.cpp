/*
 * Steers a navigation agent towards the tagged player each frame, choosing its speed and running
 * animation by straight-line distance. start fetches the agent and animator that update then uses
 * without a null check, so both must sit on this object.
 */
#include "opponents/chasers/lookAtPlayer.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace zk {

namespace {
constexpr float kFarBehind = 100;
constexpr float kRunSpeed = 20;
constexpr float kWalkSpeed = 10;
// The look-at is full, pitch included: up close it would tip the character steeply.
constexpr float kFaceBeyond = 10;
} // namespace

ZK_DEFINE_TYPE(lookAtPlayer, "lookAtPlayer")

void lookAtPlayer::start() {
    check = false;
    agent = getComponent<NavMeshAgent>();
    animator = getComponent<Animator>();
}

void lookAtPlayer::update() {
    if (!target || target->activeInHierarchy()) target = world().findWithTag("Player");
    if (!target) return;
    const Vec3 goal = target->transform().position();
    agent->setDestination(goal);
    const float d = glm::distance(goal, transform().position());
    // Exactly 100 units away already counts as far.
    agent->setSpeed(d >= kFarBehind ? kRunSpeed : kWalkSpeed);
    if (d <= agent->stoppingDistance()) {
        if (d > kFaceBeyond) transform().lookAt(goal);
        // check remembers the arrival, so the flag is cleared once per stop; leaving the stopping
        // distance rearms it.
        if (!check) {
            check = true;
            animator->setBool("isRunning", false);
        }
    } else {
        check = false;
        animator->setBool("isRunning", true);
    }
}

} // namespace zk
