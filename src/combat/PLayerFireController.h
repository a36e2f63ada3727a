#pragma once
// The player's gun, on the player form that carries it. The gun aims by a ray, not by its
// bullets: every frame a ray of 250 units from the muzzle (plus frontoffSets) along its forward
// remembers what it met last and where, and keeps that memory when it meets nothing. Shoot
// spawns a bullet and a muzzle flash for show and lands the shot on the remembered object at
// once: an "Enemy" gets an impact effect, a "React" and, unless it is one of the player's
// helpers, `damage`; anything else gets dust.
//
// The same behaviour completes level 1: touching the object tagged "des" sets isDone and
// removes the marker.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/RaycastHit.h"

namespace zk {

template <class T> class TypeBuilder;

class PLayerFireController : public Behaviour {
    ZK_TYPE(PLayerFireController)

    Vec3 frontoffSets{0, 0, 0};
    Ref<GameObject> target; // met by the aim ray last
    Ref<GameObject> hitClone;
    Vec3 hitPoint{0, 0, 0};
    Template bullet;
    Template ignition;
    Template hitParticle;
    Template dustParticle;
    Ref<Transform> bulletSpawner;
    float damage = 0;

    // Set when the player reaches the level-1 destination; cleared when a player gun starts.
    static inline bool isDone = false;

    Ref<GameObject> bulletClone;
    Ref<GameObject> ignitionClone;

    static void describe(TypeBuilder<PLayerFireController>& t);

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Shoot();

private:
    RaycastHit hit;
};

} // namespace zk
