#pragma once
// Runs a timed mission from the camera object tagged "MainCamera", beside GameDialogs: keeps the
// kill read-outs, applies the loaded scene's rules (keyed on its build index) and runs the
// countdown, whose end is a success: the player has survived.
//
// Rules fire in the frame their counter passes its threshold. The scene's one scripted event
// (reinforcements, the alert, the door, the hidden zombie) happens once, guarded by check1; each
// outcome sequence (levelComplete, levelFail, Dai_Fail) starts at most once a scene, however it
// is started and however long its rule holds. An outcome hands over to a dialog of GameDialogs;
// it waits while the pause dialog is open, so it never opens over it.
//
// The counters and flags are static: the gunners, the animals and the helicopter's crash write
// them from their own callbacks, and they survive scene loads until the next controller starts.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <array>
#include <string>

namespace zk {

template <class T> class TypeBuilder;
class GameDialogs;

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

    // Scenes past the time table (the police scene among them) get this long.
    static constexpr int kTimePastTheTable = 1000;
    // The time limit of the scene with that build index.
    static int timeLimitOf(int buildIndex);

    static void describe(TypeBuilder<TimeController>& t);

    void start() override;
    void update() override;

    Sequence levelComplete();
    Sequence levelFail(std::string statement);
    // The helicopter's crash.
    Sequence Dai_Fail();
    Sequence hideAlert();

    int buildIndex() const { return scene_; }

private:
    void applySceneRules();
    void reinforcement();
    void alert();
    void turnDoor();
    // The kills read-out outside the police scene.
    int killsShown() const;
    // The GameDialogs of the object tagged "MainCamera".
    GameDialogs& mainDialogs() const;
    // The main camera's pause dialog is open.
    bool pauseOpen() const;

    // Seconds for build indices 0 to 21.
    static constexpr std::array<int, 22> timeToCompleteLevels{
        180,    180,    100,    500000, 500000, 500000, 500000, 500000, 500000, 500000, 500000,
        500000, 500000, 500000, 500000, 500000, 500000, 500000, 500000, 1000,   1000,   1000};
    Ref<GameObject> gameManager;
    int scene_ = -1;
    bool completing_ = false;
    bool failing_ = false;
    bool crashing_ = false;
};

} // namespace zk
