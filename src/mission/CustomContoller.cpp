/*
 * Prepares a mission, starts its play and then polls it every frame for a win or a time-up.
 * awake() picks the player, control panel, gun and camera poses for the level and robot; start()
 * resets the run-time flags and counters; Play() switches on what the set-up left waiting. From
 * then on update() refreshes the texts, tests the objective and runs the clock. Other mission code
 * reports progress through shared statics such as enemyCounter and robotActivatorCount, which
 * update() only reads.
 */
#include "mission/CustomContoller.h"

#include "camera/SmoothFollow.h"
#include "combat/FightController.h"
#include "combat/PLayerFireController.h"
#include "combat/PlayerHealthSystem.h"
#include "frontend/AdFacade.h"
#include "frontend/excavatorselectionscript.h"
#include "mission/CustomContollerRefs.h"
#include "mission/JoystickEvent.h"
#include "mission/LevelManager.h"
#include "mission/MissionScene.h"
#include "mission/RobotStats.h"
#include "opponents/gunners/FireController.h"
#include "opponents/spawners/EnemySpawner.h"
#include "opponents/spawners/PlayerSpawner.h"
#include "opponents/spawners/TankSpawner.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/kits/hud/MinimapController.h"
#include "platform/kits/hud/MinimapMarker.h"
#include "platform/kits/joystick/JoystickDirectControl.h"
#include "platform/prefs/Prefs.h"

#include <array>
#include <climits>
#include <string>

namespace zk {
using namespace contollerRefs;

namespace {

// Whole seconds, truncated toward zero: 59.7 shows 59, -0.5 shows 0. Designer values beyond
// the range of an int show its end instead of undefined behaviour.
int wholeSeconds(float seconds) {
    // NaN is the one value that differs from itself; it would pass both range tests below and
    // reach the cast.
    if (!(seconds == seconds)) return 0;
    // This is the largest float below 2^31, so whatever gets as far as the cast fits an int.
    if (seconds >= 2147483520.0f) return INT_MAX;
    if (seconds <= -2147483520.0f) return INT_MIN;
    return static_cast<int>(seconds);
}

struct StartPose {
    // Indices into spawnPointsEnemies; the slot holding -1 is skipped by setUpLevel.
    std::array<int, 2> groups; // -1: none
    // Index into spawnPointsPlayer, whose position and rotation the player takes over.
    int start;
};

// Levels 3 to 20: the enemy spawn-point groups switched on and the player's start pose.
constexpr std::array<StartPose, 18> kLevelPoses{{
    {{0, -1}, 0},   {{1, 2}, 1},   {{3, 4}, 2},   {{5, 6}, 3},   {{0, 7}, 4},   {{8, 9}, 5},
    {{10, 11}, 6},  {{12, 13}, 7}, {{14, 15}, 8}, {{16, 17}, 4}, {{18, 19}, 0}, {{20, 21}, 6},
    {{18, 19}, 0},  {{22, 23}, 6}, {{24, 25}, 4}, {{26, 27}, 7}, {{22, 25}, 1}, {{23, 27}, 3},
}};

} // namespace

ZK_DEFINE_TYPE(CustomContoller, "CustomContoller")

void CustomContoller::describe(TypeBuilder<CustomContoller>& t) {
    t.field("totalEnemies", &CustomContoller::totalEnemies);
    t.field("EnemiesKilled", &CustomContoller::EnemiesKilled);
    t.field("timeText", &CustomContoller::timeText);
    t.field("cashText", &CustomContoller::cashText);
    t.field("mainCame", &CustomContoller::mainCame);
    t.field("gameManager", &CustomContoller::gameManager);
    t.field("player", &CustomContoller::player);
    t.field("controlls", &CustomContoller::controlls);
    t.field("healtbar", &CustomContoller::healtbar);
    t.field("miniMap", &CustomContoller::miniMap);
    t.field("Videos", &CustomContoller::Videos);
    t.field("holster", &CustomContoller::holster);
    t.field("pick", &CustomContoller::pick);
    t.field("robotFaces", &CustomContoller::robotFaces);
    t.field("carFaces", &CustomContoller::carFaces);
    t.field("SkyBoxes", &CustomContoller::SkyBoxes);
    t.field("carCamera", &CustomContoller::carCamera);
    t.field("carCanvas", &CustomContoller::carCanvas);
    t.field("grayGun", &CustomContoller::grayGun);
    t.field("yellowGun", &CustomContoller::yellowGun);
    t.field("redGun", &CustomContoller::redGun);
    t.field("whiteGun", &CustomContoller::whiteGun);
    t.field("Destination", &CustomContoller::Destination);
    t.field("grayRobotCameraPosFire", &CustomContoller::grayRobotCameraPosFire);
    t.field("yellowRobotCameraPosFire", &CustomContoller::yellowRobotCameraPosFire);
    t.field("redRobotCameraPosFire", &CustomContoller::redRobotCameraPosFire);
    t.field("whiteRobotCameraPosFire", &CustomContoller::whiteRobotCameraPosFire);
    t.field("grayRobotCameraRotFire", &CustomContoller::grayRobotCameraRotFire);
    t.field("yellowRobotCameraRotFire", &CustomContoller::yellowRobotCameraRotFire);
    t.field("redRobotCameraRotFire", &CustomContoller::redRobotCameraRotFire);
    t.field("whiteRobotCameraRotFire", &CustomContoller::whiteRobotCameraRotFire);
    t.field("loseDialog", &CustomContoller::loseDialog);
    t.field("pauseDialog", &CustomContoller::pauseDialog);
    t.field("winDialog", &CustomContoller::winDialog);
    t.field("timeDialog", &CustomContoller::timeDialog);
    t.field("missionDailog", &CustomContoller::missionDailog);
    t.field("loading", &CustomContoller::loading);
    t.field("Dailog", &CustomContoller::Dailog);
    t.field("infoDailog", &CustomContoller::infoDailog);
    t.field("spawnPointsPlayer", &CustomContoller::spawnPointsPlayer);
    t.field("spawnPointsEnemies", &CustomContoller::spawnPointsEnemies);
    t.field("Robots", &CustomContoller::Robots);
    t.field("Cars", &CustomContoller::Cars);
    t.field("FlyingCars", &CustomContoller::FlyingCars);
    t.field("RobotControlls", &CustomContoller::RobotControlls);
    t.field("level1Video", &CustomContoller::level1Video);
    t.field("level2StartVideo", &CustomContoller::level2StartVideo);
    // Play, PauseGame, Home, Cross and Skip are also spelled out in WayHome's lists, so a rename
    // here has to be carried over there.
    t.op("Play", &CustomContoller::Play);
    t.op("PauseGame", &CustomContoller::PauseGame);
    t.op("ResumeGame", &CustomContoller::ResumeGame);
    t.op("Replay", &CustomContoller::Replay);
    t.op("NextLevel", &CustomContoller::NextLevel);
    t.op("Home", &CustomContoller::Home);
    t.op("Transform", &CustomContoller::Transform);
    t.op("SwithPlayer", &CustomContoller::SwithPlayer);
    t.op("TransformIntoFlyingCar", &CustomContoller::TransformIntoFlyingCar);
    t.op("GunPickAndHolster", &CustomContoller::GunPickAndHolster);
    t.op("btnCarPick", &CustomContoller::btnCarPick);
    t.op("Info", &CustomContoller::Info);
    t.op("Cross", &CustomContoller::Cross);
    t.op("Skip", &CustomContoller::Skip);
    t.op("Skiped", &CustomContoller::Skiped);
    t.op("LevelFailed", &CustomContoller::LevelFailed);
    t.op("DisableVehControls", &CustomContoller::DisableVehControls);
    t.op("LevelSuccess", &CustomContoller::LevelSuccess);
    t.op("TimeOver", &CustomContoller::TimeOver);
    t.op("levelComplete", &CustomContoller::levelComplete);
    t.op("PlayVideo", &CustomContoller::PlayVideo);
    t.op("LevelVideo", &CustomContoller::LevelVideo);
    t.order(kExecutionOrder);
}

// --- creation and start ------------------------------------------------------------------

void CustomContoller::awake() {
    // Set before the first update(), which shows the full time during the briefing; the value
    // holds until Play() sets isSceneStarted.
    levelTime = LevelManager::current().Time;
    setUpLevel();
    Time::setTimeScale(1);
}

// Chooses player and controlls first, because the stats, the camera anchor and the minimap below
// all read them. Levels 1 and 2 have fixed casts, levels 3 to 20 use the selected robot and
// kLevelPoses, and for any other number both keep the objects assigned in the scene. Robots count
// from 1, hence the r - 1 in the lookups.
void CustomContoller::setUpLevel() {
    const LevelManager& level = LevelManager::current();
    const int L = level.levelNumber;
    const int r = excavatorselectionscript::robot;
    JoystickEvent* joystick = gameObject().getComponent<JoystickEvent>();
    // Takes effect on the JoystickEvent beside this controller, and does nothing if there is none.
    auto drive = [&](const Ref<GameObject>& who) {
        if (joystick) joystick->person = who;
    };
    // Hands over the player while setting up, ahead of Play() enabling the spawner. Call it after
    // player has been assigned, or the spawner gets the previous object.
    auto enemySpawnerPlayer = [&](const Ref<GameObject>& who) {
        if (EnemySpawner* spawner = gameManager->getComponent<EnemySpawner>()) spawner->Player = who;
    };
    auto carTrailOff = [&] {
        if (auto* line = child(*element(Cars, 0, "Cars"), 5).getComponent<LineRenderer>()) line->setEnabled(false);
    };

    if (L == 1) {
        setActive(player, true);
        child(*healtbar, 5).setActive(false);
        child(*winDialog, 0).setActive(true);
        // Index 6 lies past the slots of robots 1 to 6, for the panel and the face alike, so the
        // selected robot has no influence on them.
        controlls = element(RobotControlls, 6, "RobotControlls");
        MissionScene::setImageSprite(*healtbar, element(robotFaces, 6, "robotFaces"));
        child(*healtbar, 0).setActive(false);
        drive(player);
        setActive(element(Cars, 0, "Cars"), true);
        carTrailOff();
    } else if (L == 2) {
        MissionScene::setSkybox(element(SkyBoxes, 0, "SkyBoxes"));
        player = element(Robots, 0, "Robots");
        controlls = element(RobotControlls, 0, "RobotControlls");
        MissionScene::setImageSprite(*healtbar, element(robotFaces, 0, "robotFaces"));
        child(*healtbar, 0).setActive(false);
        child(*healtbar, 5).setActive(false);
        // SwithPlayer() also leaves children 0 and 5 of the panel hidden on level 2; change the
        // two places together.
        child(*controlls, 0).setActive(false);
        child(*controlls, 5).setActive(false);
        drive(player);
        enemySpawnerPlayer(player);
        carTrailOff();
        // Only the objects appear now; their minimap markers wait for Play().
        for (const Ref<GameObject>& o : level2StartVideo) setActive(o, true);
    } else if (L >= 3 && L <= 20) {
        // Level 3 is entry 0: group 0 alone and start 0. Level 9 is entry 6: groups 10 and 11 and
        // start 6. The range test above keeps the index within the 18 entries.
        const StartPose& pose = kLevelPoses[static_cast<std::size_t>(L - 3)];
        MissionScene::setSkybox(element(SkyBoxes, 0, "SkyBoxes"));
        for (int g : pose.groups)
            if (g >= 0) setActive(element(spawnPointsEnemies, g, "spawnPointsEnemies"), true);
        player = element(Robots, r - 1, "Robots");
        controlls = element(RobotControlls, r - 1, "RobotControlls");
        drive(player);
        enemySpawnerPlayer(player);
        const zk::Transform& start = element(spawnPointsPlayer, pose.start, "spawnPointsPlayer")->transform();
        player->transform().setPositionAndRotation(start.position(), start.rotation());
    }

    // Gun and fire pose belong together: GunPickAndHolster() shows this gun and moves the camera
    // anchor to this pose in the same step.
    switch (r) {
    case 3: robotCamFirePos = yellowRobotCameraPosFire, robotCamFireRot = yellowRobotCameraRotFire, gun = yellowGun; break;
    case 4: robotCamFirePos = redRobotCameraPosFire, robotCamFireRot = redRobotCameraRotFire, gun = redGun; break;
    case 5: robotCamFirePos = grayRobotCameraPosFire, robotCamFireRot = grayRobotCameraRotFire, gun = grayGun; break;
    case 6: robotCamFirePos = whiteRobotCameraPosFire, robotCamFireRot = whiteRobotCameraRotFire, gun = whiteGun; break;
    default: break; // robots 1 and 2 carry no gun
    }
    // Remembered apart from the gun itself, which goes with the robot when it is destroyed.
    armed = static_cast<bool>(gun);

    // Levels 1 and 2 have already set their own face above.
    if (L >= 3) MissionScene::setImageSprite(*healtbar, element(robotFaces, r - 1, "robotFaces"));
    // Levels 1 and 2 are always played by robot 1, whatever robot is selected.
    applyRobotStats(L >= 3 ? r : 1);

    // Records the anchor's resting pose before a gun can be drawn, since GunPickAndHolster()
    // returns to it on holstering. The values are local, so they stay right wherever the robot
    // walks.
    const zk::Transform& anchor = child(*player, 2).transform();
    robotCamNormalPos = anchor.localPosition();
    robotCamNormalRot = anchor.localEulerAngles();

    if (auto* map = miniMap->getComponent<MinimapController>()) map->setTarget(&player->transform());

    Time::setTimeScale(1);
}

// Needs player and controlls already chosen. Each system is looked up on its own and skipped when
// absent; health sits on gameManager, while the gun and fists sit on the player.
void CustomContoller::applyRobotStats(int robot) {
    using S = RobotStats;
    if (auto* gunFire = player->getComponent<PLayerFireController>()) {
        gunFire->damage = S::value(robot, S::Gun);
        gunFire->fireRate = S::value(robot, S::FireRate);
    }
    if (auto* fists = player->getComponent<FightController>()) fists->blow = S::value(robot, S::Strength);
    if (auto* health = gameManager ? gameManager->getComponent<PlayerHealthSystem>() : nullptr) {
        health->armour = S::value(robot, S::Armour);
        health->repair = S::value(robot, S::Repair);
    }
    // The panel's sticks: the one that walks this robot (the flying stick drives another form).
    static thread_local std::vector<JoystickDirectControl*> sticks;
    // The list outlives the call, so it is emptied first; with no panel the loop below then finds
    // nothing instead of an earlier mission's sticks.
    sticks.clear();
    if (controlls) controlls->getComponentsInChildren(sticks, true);
    for (JoystickDirectControl* stick : sticks)
        if (stick->character.get() == &player->transform()) stick->moveSpeed = S::value(robot, S::Speed);
}

// The shared counters would otherwise carry over from the mission before: with 5 kills left in
// enemyCounter and 5 opponents to beat, the first update() would declare a win. levelTime is not
// touched here because awake() has already loaded it.
void CustomContoller::start() {
    AdFacade::RequestInterstitial();
    xxx = true;
    isTimeOver = false;
    isGamePaused = false;
    IsVideoPlayed = false;
    isSceneStarted = false;
    transforerd = false;
    transforerdIntoFlyingCar = false;
    gunPicked = false;
    IsDailogeCame = false;
    isRiflePicked = false;
    IsDone = false;
    enemyCounter = 0;
    robotActivatorCount = 0;
    // No tank of this mission can have met a wall yet.
    FireController::behiendTheHouse = false;
    const LevelManager& level = LevelManager::current();
    // The same sum that update() compares the kills with from level 3 on: 6 enemies and 2 tanks
    // show "/ 8".
    MissionScene::setText(*totalEnemies, "/ " + std::to_string(level.NumOfEnemies + level.NumOfTanks));
}

// --- play --------------------------------------------------------------------------------

void CustomContoller::Play() {
    // Opens with the helpers and the player, then the displays, then the camera, and enables the
    // clock and the spawners last, each only if the level asks for it.
    const LevelManager& level = LevelManager::current();
    if (level.isPlayerHelper)
        if (auto* helpers = gameManager->getComponent<PlayerSpawner>()) helpers->setEnabled(true);
    if (level.willStartWithVideo) setActive(Videos, false);

    setActive(player, true);
    MissionScene::setListenerVolume(1);
    setActive(missionDailog, false);
    setActive(healtbar, true);
    setActive(controlls, true);

    // Child 2 is the camera anchor that setUpLevel() measured, so the camera follows the same
    // point that drawing the gun shifts.
    zk::Transform& anchor = child(*player, 2).transform();
    auto* follow = mainCame->getComponent<SmoothFollow>();
    if (level.levelNumber == 1) {
        // The object tagged "car" is the parked car's pick-up zone, which btnCarPick() later
        // destroys.
        if (GameObject* car = world().findWithTag("car"))
            if (auto* marker = car->getComponent<MinimapMarker>()) marker->setMarkerActive(true);
        if (follow) follow->SetTarget0(&anchor);
    } else if (follow) {
        follow->SetTarget(&anchor);
    }
    if (level.levelNumber == 2)
        for (const Ref<GameObject>& o : level2StartVideo)
            if (auto* marker = o->getComponent<MinimapMarker>()) marker->setMarkerActive(true);

    // Sets the clock going. On an untimed level isSceneStarted stays false here, so levelTime
    // keeps its starting value.
    if (level.isEnableTime) {
        child(*healtbar, 2).setActive(true);
        isSceneStarted = true;
    }
    // A spawner with nothing to spawn is not enabled, and its kill counter is not shown either.
    if (level.NumOfEnemies > 0) {
        child(*healtbar, 1).setActive(true);
        if (auto* spawner = gameManager->getComponent<EnemySpawner>()) spawner->setEnabled(true);
    }
    if (level.NumOfTanks > 0)
        if (auto* spawner = gameManager->getComponent<TankSpawner>()) spawner->setEnabled(true);
    setMinimapImages(true);
    // Until this is set countdownMayGoOn() answers no, so closing a dialog during the briefing
    // can't start the clock.
    isPlaying = true;
}

// The objective is tested before the clock on purpose of order: a last kill in the frame where
// time would run out clears isSceneStarted first, so that frame takes nothing off levelTime and
// the win stands.
void CustomContoller::update() {
    const LevelManager& level = LevelManager::current();
    MissionScene::setText(*timeText, std::to_string(wholeSeconds(levelTime)));
    MissionScene::setText(*cashText, std::to_string(Prefs::getInt("myCash")));
    MissionScene::setText(*EnemiesKilled, std::to_string(enemyCounter));

    // Level 1 waits for a flag from the fire controller, level 2 for exactly four activators, and
    // later levels for enough kills. The kill test uses >=, so a count that jumps past the total
    // still wins.
    bool objective = false;
    if (level.levelNumber == 1) objective = PLayerFireController::isDone;
    else if (level.levelNumber == 2) objective = robotActivatorCount == 4;
    else if (level.levelNumber >= 3) objective = enemyCounter >= level.NumOfEnemies + level.NumOfTanks;
    // The objective usually stays true in the frames that follow; IsDone makes sure the completion
    // sequence starts only once.
    if (objective && !IsDone) {
        IsDone = true;
        // Won: the clock stops, or a last kill near the end would lose to it in the wait for the
        // success dialog (or while the end story is read).
        isSceneStarted = false;
        startSequence(levelComplete());
    }

    // With 0.01 s left and a frame of 0.016 s, levelTime becomes -0.006 and the next test ends the
    // mission in the same frame. The display shows 0, and the >= 0 guard stops any further
    // subtraction.
    if (isSceneStarted && levelTime >= 0 && !isGamePaused) levelTime -= Time::deltaTime();
    // levelTime stays negative from now on, so isTimeOver is what keeps TimeOver() from running
    // again each frame. It is set after the call, so TimeOver() itself still sees it as false.
    if (levelTime < 0 && !isTimeOver) {
        TimeOver();
        isTimeOver = true;
    }
}

// With no manager or no health system the player counts as alive, so the form switches that ask
// here keep working.
bool CustomContoller::playerDead() const {
    const auto* health = gameManager ? gameManager->getComponent<PlayerHealthSystem>() : nullptr;
    return health && health->Life <= 0;
}

// Asks whether the clock may resume, without starting it. isGamePaused has to be cleared before
// asking, or the answer is no; after a win IsDone keeps it at no for the rest of the mission.
bool CustomContoller::countdownMayGoOn() const {
    return isPlaying && LevelManager::current().isEnableTime && !isGamePaused && !IsDone;
}

} // namespace zk
