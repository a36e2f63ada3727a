/*
 * Steers the agent to the target's current position every frame and switches the animator between
 * walking up and attacking. start must have fetched both components before update uses them.
 */
#include "opponents/chasers/Tutorial.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/nav/NavMeshAgent.h"

namespace zk {

ZK_DEFINE_TYPE(Tutorial, "Tutorial")

void Tutorial::describe(TypeBuilder<Tutorial>& t) { t.field("target", &Tutorial::target, Required); }

void Tutorial::start() {
    check = false;
    agent = getComponent<NavMeshAgent>();
    animator = getComponent<Animator>();
}

void Tutorial::update() {
    if (!target) return;
    const Vec3 goal = target->transform().position();
    agent->setDestination(goal);
    distance = glm::distance(goal, transform().position());
    if (distance <= agent->stoppingDistance()) {
        if (!check) {
            check = true;
            animator->setBool("canidle", false);
            animator->setBool("Attacking", true);
        }
    } else {
        // Forgets the arrival, so coming back within the stopping distance sets the attack flags
        // again.
        check = false;
        animator->setBool("Attacking", false);
    }
}

} // namespace zk
