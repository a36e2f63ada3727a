#pragma once
// The player's gun, on the player form that carries it. The gun aims by a ray, not by its
// bullets: every frame a ray of 250 units from the muzzle (plus frontoffSets) along its forward
// remembers what it met last and where, and keeps that memory when it meets nothing. Shoot
// spawns a bullet and a muzzle flash for show and lands the shot on the remembered object at
// once: an "Enemy" gets an impact effect, a "React" and, unless it is one of the player's
// helpers, `damage`; anything else gets dust.
//
// Shots come at most `fireRate` a second (0: as fast as the trigger is pulled); a pull sooner
// than that after the last shot does nothing.
//
// Aim assist (AimAssist, a saved setting, on unless turned off): Shoot first turns the robot to
// the nearest "Enemy" it can see in a narrow cone about where it faces, and the shot lands on
// that one. While the gun is drawn, `crosshair` shows where the next shot will go: on that enemy,
// or where the aim ray meets something this frame, or far along it.
//
// The same behaviour completes level 1: touching the object tagged "des" sets isDone and
// removes the marker.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/RaycastHit.h"

namespace zk {

class Crosshair;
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
    float fireRate = 0;
    Ref<Crosshair> crosshair;

    // Set when the player reaches the level-1 destination; cleared when a player gun starts.
    static inline bool isDone = false;

    Ref<GameObject> bulletClone;
    Ref<GameObject> ignitionClone;

    static void describe(TypeBuilder<PLayerFireController>& t);

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(Collider& other) override;

    void Shoot();

    // The enemy aim assist would turn to now, and the point of it the shot would meet.
    struct AssistedAim {
        GameObject* enemy = nullptr;
        Vec3 point{0, 0, 0};
        explicit operator bool() const { return enemy != nullptr; }
    };
    AssistedAim assistedAim() const;

private:
    RaycastHit hit;
    double lastShot_ = -1e9; // game time of the last shot
};

} // namespace zk
