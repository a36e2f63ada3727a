#pragma once
// How the ranged behaviours read the gunner beside them: the attack animation they time their
// shots by, and the target the gunner has picked.
#include "opponents/gunners/Shooter.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

#include <cmath>

namespace zk {

// Shots leave in the last 5 % of an attack cycle.
inline constexpr float kAttackCycleRelease = 0.95f;

// How far the animator is through the current cycle of its state, 0 to 1.
inline float cycleFraction(const Animator& animator) {
    return std::fmod(animator.currentState().normalizedTime, 1.0f);
}

// The gunner is attacking and its attack cycle is at its end.
inline bool attackCycleEnding(const Animator& animator) {
    return animator.getBool("Attacking") && cycleFraction(animator) >= kAttackCycleRelease;
}

// The target the gunner on this object is after, or nullptr: its rival, or, with none, the
// castle it is striking (an enemy's shots go to the player it besieges).
inline Transform* gunnerTarget(const GameObject& gunner) {
    const Shooter* s = gunner.getComponent<Shooter>();
    if (!s) return nullptr;
    if (Transform* rival = s->currentTarget.get()) return rival;
    return s->isPlayerHitted ? s->castleAttackPosition.get() : nullptr;
}

} // namespace zk
