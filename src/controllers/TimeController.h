#pragma once
// Runs a timed mission from the camera object tagged "MainCamera", beside GameDialogs: keeps the
// kill read-outs, applies the loaded scene's rules (keyed on its build index) and runs the
// countdown, whose end is a success: the player has survived.
//
// The counters and flags are static: the gunners, the animals and the helicopter's crash write
// them from their own callbacks, and they survive scene loads until the next controller starts.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace zk {

template <class T> class TypeBuilder;

class TimeController : public Behaviour {
    ZK_TYPE(TimeController)

    // Read-outs with a Text.
    Ref<GameObject> EnemyKilled;
    Ref<GameObject> AnimalKilled;
    // Seconds left; from the time table at start.
    float timeToCompleteLevel = 0;
    // Its GameDialogs hears the countdown's success.
    Ref<GameObject> maincamera;
    Ref<GameObject> captureZombie;
    // Shown by scaling it up to 1 on x and y, hidden by scaling it down to 0.
    Ref<GameObject> alertDialoge;
    Ref<GameObject> door;
    // The scene's one scripted event has happened.
    bool check1 = false;

    static inline bool isTimeOver = false;
    // Stops the countdown: every dialog sets it, resuming clears it.
    static inline bool isGamePaused = false;
    static inline bool heliIsCrashed = false;
    static inline int enemyCounter = 0;
    static inline int policeCounter = 0;
    static inline int animalCounter = 0;

    static void describe(TypeBuilder<TimeController>& t);

    void start() override;
};

} // namespace zk
