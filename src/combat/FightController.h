#pragma once
// The player's hand-to-hand fighting. Punch, Punch2 and Kick (bound to the attack buttons) each
// switch on the collider of the striking limb, play the attack state and its sound, and turn
// the player to the opponent it faces when that one is under 4 units away. A blow lands by
// contact: a collision of this object with an "Enemy" or an "animal" while the player's state is
// tagged "Action" costs an enemy `blow` lives (the robot's strength) or an animal 5 and puts a
// hit effect at every contact point. The other way round, an opponent attacking the idle, unarmed
// player makes the player react.
//
// The faced opponent is the nearest one with attackTag, kept while it stays within 5 units.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

#include <string>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;
class AudioSource;

class FightController : public Behaviour {
    ZK_TYPE(FightController)

    Ref<GameObject> Player;
    Ref<GameObject> rightHand;
    Ref<GameObject> leftHand;
    Ref<GameObject> foot;
    Template byteEffect;
    SoundClip punchSound;
    SoundClip kickSound;
    SoundClip reactSound;
    std::string attackTag;
    float blow = 7; // lives a blow takes off an enemy
    Ref<Transform> currentTarget;
    std::vector<GameObject*> Targets; // the last search; reused, so it allocates nothing

    // A blow turns the player to currentTarget when it is nearer than this.
    static constexpr float kFaceWithin = 4;

    static void describe(TypeBuilder<FightController>& t);

    void start() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;

    void Punch(bool isWolf);
    void Punch2(bool isWolf);
    void Kick();
    void findCurrentTarget();

private:
    void reactToBlows();
    void faceTarget(float heightOffset);
    void strike(bool right, bool left, bool kick);
    void spawnHitEffects(const Collision& collision);
    float distanceFromPlayer(const Transform& t) const;

    Ref<AudioSource> audio;
};

} // namespace zk
