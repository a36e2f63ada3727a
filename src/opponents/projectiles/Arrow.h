#pragma once
// A physical arrow or shell, launched by an archer or a gunner's launcher, which writes itself
// into arrowOwner right after spawning it. It sticks in a character it flies into ("Enemy" or
// "Knight", or the castle its gunner besieges, so an enemy's shell in the player; never its
// owner): it stops, turns kinematic and rides along as the character's child.
// It vanishes at once on "Battle ground" and after 5 seconds in any case, stuck or not. It does
// no damage of its own.
#include "platform/core/Behaviour.h"

namespace zk {

template <class T> class TypeBuilder;

class Arrow : public Behaviour {
    ZK_TYPE(Arrow)

    Ref<GameObject> arrowOwner;

    static void describe(TypeBuilder<Arrow>& t);

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    bool sticksIn(const GameObject& met) const;
};

} // namespace zk
