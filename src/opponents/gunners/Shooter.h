#pragma once
// The fighting brain of every armed character that is not the player: criminals, aliens, tanks,
// police officers and the player's helpers. Each frame it picks its castle (the nearest object
// with attackCastleTag; in the missions the player) and a rival (the nearest object with
// attackTag), walks to whichever is in range with its navigation agent, faces it, sets its
// animators' "Attacking" and drains the victim's health while it stands within the agent's
// stopping distance: `damage` lives a second from a rival, 0.005 * `damage` of the player's Life
// a second at the castle. Helpers never besiege a castle; with no rival in range they follow the
// player. Once hurt it shows its floating health bar; below 1 life it leaves its death effect,
// credits the kill and is destroyed at the end of that frame, still running the rest of it.
//
// Needs a NavMeshAgent on its object, animators on it or its children, and the children
// "Health" and "Health/Healthbar" (the latter with a Slider).
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

#include <string>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;
class Animator;
class NavMeshAgent;

class Shooter : public Behaviour {
    ZK_TYPE(Shooter)

private:
    Ref<GameObject> castle; // when set, besieged instead of the nearest candidate

public:
    Template dieEffect;
    std::string targetName; // whom the kill is credited to
    std::string attackTag;
    std::string attackCastleTag;
    float minAttackDistance = 0;
    float castleStoppingDistance = 0;
    float damage = 0;
    float lives = 0;
    bool isMayPlayerisTank = false;
    bool amIPlayerHelper = false;
    bool amIPolice = false;
    bool isPlayerHitted = false; // striking its castle this frame

private:
    float startLives = 0;
    Ref<GameObject> health;
    Ref<GameObject> healthbar;
    Ref<GameObject> gameManager;
    Ref<NavMeshAgent> agent;
    std::vector<Ref<Animator>> animators;

public:
    Ref<Transform> currentTarget;
    Ref<Transform> castleAttackPosition;

    static void describe(TypeBuilder<Shooter>& t);

    void start() override;
    void update() override;
    void fetchAhead(bool near) const override;

    // A shot from the player: the player is credited should this character die of it.
    void ApplyDamage(float dam);
    // Run down by the player's vehicle `by`: no lives left, so it dies on its next update with
    // the kill credited to `by`.
    void KnockOver(const GameObject& by);
    void findClosestCastle();
    void findCurrentTarget();

private:
    void die();
    void showHealth();
    // Steps of the frame that end it return true.
    bool engageRival();
    bool followPlayer();
    bool engageCastle();
    void resetAnimators(bool canIdle);
    void setAttacking();
    void faceFlat(const Vec3& at);
    float distanceTo(const Transform& t) const;

    std::vector<GameObject*> castles; // scan buffer of findClosestCastle
};

} // namespace zk
