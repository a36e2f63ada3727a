#pragma once
// `--autoplay`: a bot that plays the game through the player's own controls — the on-screen
// buttons (tapped with the pointer) and the stick (the gamepad's left stick, which the joystick
// and the car's controls follow) — and never touches the game's state. It looks at the world to
// decide: where the player, the car, the destination, the sleeping robots and the enemies are,
// the ways between them on the navigation mesh, and which dialog is open.
//
// On the front end it presses play, takes its robot in the garage and opens a level; in a
// mission it skips the intro, presses play, and then: level 1, walks to the parked car, gets in
// and drives to the destination; level 2, walks to each sleeping robot; levels 3 and up, goes
// for the nearest enemy, draws the gun when its robot has one and shoots while the aim is on an
// enemy, or punches and kicks at close range. The end story dialog is skipped; on a win it
// presses next. An advert that comes up is closed with its close button.
//
// With a level (`--level N`) it plays that mission once: after a win it goes back to the level
// select, and then, or at once after a failure or time-up, it ends the run (as it does when the
// level select will not open the level for its robot; one that only the numbered screen opens
// for it, robot 6's, it opens there). A timed mission (`--scene level1`, by name or build index)
// it plays once with PilotTimed, and its outcome ends the run. Without one it plays
// the campaign from whatever screen the run starts on: each time the highest open level its
// robot may play, a failed one again (three tries), until none is left; then it ends the run.
// In rounds (`--autoplay-rounds`, for soak runs) it never ends the run itself: each round goes
// from the main menu through the garage (robots 1 to 5 in turn, as far as the cash reaches) and
// the level select (the next level in turn that is open to the robot) to a mission, and after
// its outcome home to the menu; a mission still going after kGiveUp seconds of play is left
// through the pause dialog's home button. (A player who has never won goes from the menu
// straight to the level select, so the first round does.)
//
// Lifetime: made by start() for the engine of the run, which keeps it (through its frame hooks)
// until the engine goes; afterFrame() runs after every frame and queues the next frame's input.
#include "game/PilotControls.h"
#include "game/PilotRoute.h"
#include "game/PilotTimed.h"
#include "platform/core/Math.h"
#include "platform/core/Recent.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zk {

class CustomContoller;
class Engine;
class GameDialogs;
class GameObject;
class Summary;
class Transform;
struct Options;

class Autopilot {
public:
    struct Plan {
        int level = 0; // 0: the campaign
        int robot = 1;
        bool rounds = false; // without end, from the menu to a mission and back
    };
    // One mission played to its end.
    struct Played {
        int level = 0;
        int robot = 0;
        std::string outcome; // "success", "failure", "timeup" or, in rounds, "abandoned"
        double seconds = 0;  // of game time from play to the outcome
        int kills = 0;       // the mission's enemy counter then
        int robotsWoken = 0; // level 2's sleeping robots woken
        double life = 0;     // the player's health left
        int stars = 0;       // the success dialog's stars (0 for any other outcome)
        std::string scene;   // a timed mission's scene; its level is the build index
        int animals = 0, police = 0;
    };

    Autopilot(Engine& engine, Plan plan);

    void afterFrame();
    // Adds "autopilot": actions, missions, wins, failures, time-ups, the missions played and the
    // scenes passed through (the last kKept of each, with their counts, so that a soak of days
    // keeps no more than a short run).
    void summarise(Summary& s) const;
    static constexpr std::size_t kKept = 100;
    // The last kKept missions, oldest first, and their count.
    const Recent<Played>& played() const { return played_; }

    // The game's `autoplay` hook.
    static void start(Engine& engine, const Options& options);
    // The pilot of the running engine, if any.
    static Autopilot* running();

private:
    enum class Form { Robot, Car, Other };

    void sceneLoaded(const std::string& name);
    void menu();
    void garage();
    void levelSelect();
    void numberedScreen();
    void mission(CustomContoller& c);
    void timed(GameDialogs& d);
    bool outcome(CustomContoller& c);
    void intro();
    void levelOne(CustomContoller& c);
    void levelTwo(CustomContoller& c);
    void fight(CustomContoller& c);
    void melee(const Transform& body, const Transform& enemy);
    void shoot(CustomContoller& c, const Transform& body, const Transform& enemy);

    // The stick for walking a tank-steered robot toward `goal` along the way, stopping within
    // `stopWithin` of it; true once there.
    bool walkTo(const Transform& body, const Vec3& goal, float stopWithin);
    void face(const Transform& body, const Vec3& point);
    void driveTo(const GameObject& car, const Vec3& goal);
    GameObject* nearestEnemy(const Vec3& from);
    void record(const char* outcome);
    void endRun();

    Engine& engine_;
    Plan plan_;
    PilotControls controls_;
    PilotRoute route_;
    PilotTimed timed_;
    Recent<Played> played_{kKept};
    long long wins_ = 0, failures_ = 0, timeups_ = 0;
    Recent<std::string> scenes_{kKept}; // the scenes loaded, in order
    std::vector<GameObject*> scan_;

    // Per scene, forgotten when another one loads.
    int sceneSerial_ = 0, seenSerial_ = -1;
    double sceneStartedAt_ = 0; // unscaled
    double leftAt_ = 0;         // unscaled: when a button that leaves the scene was pressed
    double playStartedAt_ = -1; // game time; < 0 until play
    bool outcomeRecorded_ = false;
    double outcomeAt_ = -1; // unscaled time a timed scene's outcome was first seen
    bool leaving_ = false;       // a button that leaves the scene has been pressed
    int punch_ = 0;
    Vec3 lastPosition_{0, 0, 0};
    double stuckSince_ = -1;     // game time
    double reverseUntil_ = -1;   // game time
    float reverseSteer_ = 0;
    const GameObject* target_ = nullptr;

    // Across scenes.
    bool finished_ = false;      // the plan is carried out; the run ends at the level select
    int lastLevel_ = 0;
    int tries_ = 0;
    int round_ = 0;              // rounds begun (a level opened)
    std::set<int> won_;
    bool quitAsked_ = false;
};

} // namespace zk
