#include "mission/CustomContoller.h"

#include "frontend/AdFacade.h"
#include "frontend/excavatorselectionscript.h"
#include "combat/PLayerFireController.h"
#include "combat/PlayerDeath.h"
#include "combat/PlayerHealthSystem.h"
#include "mission/JoystickEvent.h"
#include "mission/LevelManager.h"
#include "mission/MissionScene.h"
#include "camera/SmoothFollow.h"
#include "opponents/spawners/EnemySpawner.h"
#include "opponents/spawners/PlayerSpawner.h"
#include "opponents/spawners/TankSpawner.h"
#include "opponents/gunners/VideoShooting.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/hud/MinimapController.h"
#include "platform/kits/hud/MinimapMarker.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"

#include <array>
#include <climits>
#include <string>

namespace zk {
namespace {

constexpr float kPauseTimeScale = 0.000001f;
constexpr int kLevelSelectScene = 2;

// Element `index` of a designer-set array; a missing element is a missing reference, reported
// by the engine like any other.
template <class T> const T& element(const std::vector<T>& list, int index, const char* field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw MissingReference(fmt::format("CustomContoller.{}[{}] is not set", field, index).c_str());
    return list[static_cast<std::size_t>(index)];
}

GameObject& child(GameObject& parent, int index) {
    Transform* c = parent.transform().child(index);
    if (!c) throw MissingReference(fmt::format("child {} of '{}' is missing", index, parent.name()).c_str());
    return c->gameObject();
}

void setActive(const Ref<GameObject>& o, bool on) { o->setActive(on); }

// Whole seconds, truncated toward zero: 59.7 shows 59, -0.5 shows 0. Designer values beyond
// the range of an int show its end instead of undefined behaviour.
int wholeSeconds(float seconds) {
    if (!(seconds == seconds)) return 0;
    if (seconds >= 2147483520.0f) return INT_MAX;
    if (seconds <= -2147483520.0f) return INT_MIN;
    return static_cast<int>(seconds);
}

// Never wraps: cash that overflowed would turn negative and the saved progress would be lost.
int addWithoutOverflow(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

struct StartPose {
    std::array<int, 2> groups; // -1: none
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
    levelTime = LevelManager::current().Time;
    setUpLevel();
    Time::setTimeScale(1);
}

void CustomContoller::setUpLevel() {
    const LevelManager& level = LevelManager::current();
    const int L = level.levelNumber;
    const int r = excavatorselectionscript::robot;
    JoystickEvent* joystick = gameObject().getComponent<JoystickEvent>();
    auto drive = [&](const Ref<GameObject>& who) {
        if (joystick) joystick->person = who;
    };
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
        child(*controlls, 0).setActive(false);
        child(*controlls, 5).setActive(false);
        drive(player);
        enemySpawnerPlayer(player);
        carTrailOff();
        for (const Ref<GameObject>& o : level2StartVideo) setActive(o, true);
    } else if (L >= 3 && L <= 20) {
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

    switch (r) {
    case 3: robotCamFirePos = yellowRobotCameraPosFire, robotCamFireRot = yellowRobotCameraRotFire, gun = yellowGun; break;
    case 4: robotCamFirePos = redRobotCameraPosFire, robotCamFireRot = redRobotCameraRotFire, gun = redGun; break;
    case 5: robotCamFirePos = grayRobotCameraPosFire, robotCamFireRot = grayRobotCameraRotFire, gun = grayGun; break;
    case 6: robotCamFirePos = whiteRobotCameraPosFire, robotCamFireRot = whiteRobotCameraRotFire, gun = whiteGun; break;
    default: break; // robots 1 and 2 carry no gun
    }

    if (L >= 3) MissionScene::setImageSprite(*healtbar, element(robotFaces, r - 1, "robotFaces"));

    const zk::Transform& anchor = child(*player, 2).transform();
    robotCamNormalPos = anchor.localPosition();
    robotCamNormalRot = anchor.localEulerAngles();

    if (auto* map = miniMap->getComponent<MinimapController>()) map->setTarget(&player->transform());

    Time::setTimeScale(1);
}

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
    const LevelManager& level = LevelManager::current();
    MissionScene::setText(*totalEnemies, "/ " + std::to_string(level.NumOfEnemies + level.NumOfTanks));
}

// --- play --------------------------------------------------------------------------------

void CustomContoller::Play() {
    const LevelManager& level = LevelManager::current();
    if (level.isPlayerHelper)
        if (auto* helpers = gameManager->getComponent<PlayerSpawner>()) helpers->setEnabled(true);
    if (level.willStartWithVideo) setActive(Videos, false);

    setActive(player, true);
    MissionScene::setListenerVolume(1);
    setActive(missionDailog, false);
    setActive(healtbar, true);
    setActive(controlls, true);

    zk::Transform& anchor = child(*player, 2).transform();
    auto* follow = mainCame->getComponent<SmoothFollow>();
    if (level.levelNumber == 1) {
        if (GameObject* car = world().findWithTag("car"))
            if (auto* marker = car->getComponent<MinimapMarker>()) marker->setMarkerActive(true);
        if (follow) follow->SetTarget0(&anchor);
    } else if (follow) {
        follow->SetTarget(&anchor);
    }
    if (level.levelNumber == 2)
        for (const Ref<GameObject>& o : level2StartVideo)
            if (auto* marker = o->getComponent<MinimapMarker>()) marker->setMarkerActive(true);

    if (level.isEnableTime) {
        child(*healtbar, 2).setActive(true);
        isSceneStarted = true;
    }
    if (level.NumOfEnemies > 0) {
        child(*healtbar, 1).setActive(true);
        if (auto* spawner = gameManager->getComponent<EnemySpawner>()) spawner->setEnabled(true);
    }
    if (level.NumOfTanks > 0)
        if (auto* spawner = gameManager->getComponent<TankSpawner>()) spawner->setEnabled(true);
    setMinimapImages(true);
    isPlaying = true;
}

void CustomContoller::update() {
    const LevelManager& level = LevelManager::current();
    MissionScene::setText(*timeText, std::to_string(wholeSeconds(levelTime)));
    MissionScene::setText(*cashText, std::to_string(Prefs::getInt("myCash")));
    MissionScene::setText(*EnemiesKilled, std::to_string(enemyCounter));

    bool objective = false;
    if (level.levelNumber == 1) objective = PLayerFireController::isDone;
    else if (level.levelNumber == 2) objective = robotActivatorCount == 4;
    else if (level.levelNumber >= 3) objective = enemyCounter >= level.NumOfEnemies + level.NumOfTanks;
    if (objective && !IsDone) {
        IsDone = true;
        startSequence(levelComplete());
    }

    if (isSceneStarted && levelTime >= 0 && !isGamePaused) levelTime -= Time::deltaTime();
    if (levelTime < 0 && !isTimeOver) {
        TimeOver();
        isTimeOver = true;
    }
}

// --- outcomes ----------------------------------------------------------------------------

Sequence CustomContoller::levelComplete() {
    co_await wait(0);
    if (LevelManager::current().willEndWithVideo) {
        DisableVehControls(false);
        co_await wait(0.3f);
        if (!IsVideoPlayed) {
            IsVideoPlayed = true;
            PlayVideo();
        }
        co_await wait(LevelManager::current().endVideoTime);
    }
    if (LevelManager::current().willEndWithDailog) {
        DisableVehControls(false);
        if (!IsDailogeCame) {
            IsDailogeCame = true;
            Tween::moveLocalX(*Dailog, 0, {.ease = Ease::easeOutBounce, .time = 1.5f});
        }
        co_return; // the dialog's skip button goes on to LevelSuccess
    }
    co_await wait(LevelManager::current().completeDialogArivalTime);
    LevelSuccess();
}

void CustomContoller::LevelSuccess() {
    // The end dialog's skip and the completion sequence both lead here; the reward is paid once.
    if (isWon) return;
    isWon = true;
    AdFacade::ShowInterstitial();
    const LevelManager& level = LevelManager::current();
    const int cash = addWithoutOverflow(Prefs::getInt("myCash"), level.CoinsOnComplete);
    const int next = addWithoutOverflow(level.levelNumber, 1);
    // One transaction: a crash never keeps the cash without the unlock, or the reverse.
    std::vector<std::pair<std::string, int>> progress{{"1stlevelComplete", 1}, {"myCash", cash}};
    if (Prefs::getInt("LevelOpen") < next) progress.emplace_back("LevelOpen", next);
    Prefs::setInts(progress);

    Time::setTimeScale(0);
    isGamePaused = true;
    setActive(winDialog, true);
    DisableVehControls(false);
    // The win's record in the log, after its commit: a line here means the progress it names
    // was on disk (or says it was not), whatever becomes of the process next.
    Log::info("mission: level {} won, progress {}: myCash {}, LevelOpen {}", level.levelNumber,
              Prefs::isSaved() ? "saved" : "not saved", cash, Prefs::getInt("LevelOpen"));
}

void CustomContoller::TimeOver() {
    if (xxx) {
        AdFacade::ShowInterstitial();
        xxx = false;
    }
    Time::setTimeScale(0);
    isGamePaused = true;
    setActive(timeDialog, true);
    DisableVehControls(false);
}

void CustomContoller::LevelFailed(std::string loseStatement) {
    AdFacade::ShowInterstitial();
    MissionScene::setText(child(*loseDialog, 0), loseStatement);
    setActive(loseDialog, true);
    DisableVehControls(false);
    isGamePaused = true;
    Time::setTimeScale(0);
}

// --- dialogs -----------------------------------------------------------------------------

void CustomContoller::PauseGame() {
    // Not 0: the pause dialog's own tweens and sounds still creep on.
    Time::setTimeScale(kPauseTimeScale);
    setActive(pauseDialog, true);
    DisableVehControls(false);
    isGamePaused = true;
}

void CustomContoller::ResumeGame() {
    Time::setTimeScale(1);
    isGamePaused = false;
    setActive(pauseDialog, false);
    DisableVehControls(true);
}

void CustomContoller::Replay() {
    MissionScene::reloadScene();
    isGamePaused = false;
    setActive(loading, true);
}

void CustomContoller::NextLevel() {
    isGamePaused = false;
    MissionScene::loadScene(kLevelSelectScene);
}

void CustomContoller::Home() {
    isGamePaused = false;
    MissionScene::loadScene("MainMenu");
}

void CustomContoller::DisableVehControls(bool a) {
    // Once the player is dead the lose dialog is on its way: closing the information panel or
    // the pause dialog brings nothing back, for there is no body left for the controls to drive.
    if (a && playerDead()) return;
    // Every dialog stops the countdown; closing the pause dialog or the information panel lets
    // it go on, as long as the level has one, play has started and no outcome is under way.
    isSceneStarted = a && countdownMayGoOn();
    // On level 1 the robot left its panel behind when it got into the parked car; showing the
    // controls again while driving brings back the car's, not the robot's.
    const bool drivingTheParkedCar = transforerd && LevelManager::current().levelNumber == 1;
    if (!(a && drivingTheParkedCar)) setActive(controlls, a);
    if (transforerd && !transforerdIntoFlyingCar && excavatorselectionscript::robot != 6) setActive(carCanvas, a);
    setActive(healtbar, a);
    setMinimapImages(a);
}

bool CustomContoller::playerDead() const {
    const auto* health = gameManager ? gameManager->getComponent<PlayerHealthSystem>() : nullptr;
    return health && health->Life <= 0;
}

bool CustomContoller::countdownMayGoOn() const {
    return isPlaying && LevelManager::current().isEnableTime && !isGamePaused && !IsDone;
}

void CustomContoller::setMinimapImages(bool on) {
    GameObject& map = *miniMap;
    GameObject& first = child(map, 0);
    MissionScene::setImageEnabled(map, on);
    MissionScene::setImageEnabled(first, on);
    MissionScene::setImageEnabled(child(map, 1), on);
    MissionScene::setImageEnabled(child(first, 1), on);
}

// --- player forms ------------------------------------------------------------------------

// The form switches do nothing once the player is dead: the form they would change is destroyed
// and the lose dialog is on its way (a press can land in the frame after the death, before the
// controls go).
void CustomContoller::Transform() {
    if (!playerDead()) startSequence(SwithPlayer());
}

Sequence CustomContoller::SwithPlayer() {
    co_await wait(0);
    if (playerDead()) co_return;
    const int L = LevelManager::current().levelNumber;
    const int r = excavatorselectionscript::robot;
    if (transforerd) {
        // Vehicle back to robot.
        GameObject& car = *element(Cars, r - 1, "Cars");
        transforerd = false;
        if (L > 1) MissionScene::setImageSprite(*healtbar, element(robotFaces, r - 1, "robotFaces"));
        player->transform().setPositionAndRotation(car.transform().position() - Vec3(0, 1, 0), car.transform().rotation());
        car.setActive(false);
        setActive(player, true);
        setMainCamera(true);
        setActive(carCamera, false);
        setActive(carCanvas, false);
        if (auto* follow = mainCame->getComponent<SmoothFollow>()) follow->SetTarget(&child(*player, 2).transform());
        showPanelChild(9, false);
        // Robots 1 and 2 carry no gun, so their gun button stays away.
        const bool gunButton = player != element(Robots, 0, "Robots") && player != element(Robots, 1, "Robots");
        if (gunPicked) {
            playOnPlayer("idle");
            showPanelChild(1, true);
            if (r == 6) {
                showPanelChild(6, false);
                showPanelChild(7, false);
            }
            showPanelChild(2, gunButton);
            showPanelChild(4, true);
        } else {
            if (L != 2) showPanelChild(0, true);
            if (r == 6) {
                showPanelChild(6, false);
                showPanelChild(7, false);
            }
            showPanelChild(1, true);
            showPanelChild(2, gunButton);
        }
        showPanelChild(5, false);
        minimapFollows(*player);
        co_return;
    }

    // Robot to vehicle.
    playOnPlayer("stand");
    co_await wait(0.3f);
    if (playerDead()) co_return;
    const Ref<GameObject>& car = element(Cars, r - 1, "Cars");
    transforerd = true;
    if (L > 1) MissionScene::setImageSprite(*healtbar, element(carFaces, r - 1, "carFaces"));
    if (r == 6) {
        // Robot 6's vehicle is followed by the main camera, not the car camera.
        if (auto* follow = mainCame->getComponent<SmoothFollow>()) follow->SetTarget(&child(*car, 2).transform());
    } else {
        setActive(carCanvas, true);
        carCameraOn(car);
        setMainCamera(false);
    }
    car->transform().setPositionAndRotation(player->transform().position() + Vec3(0, 1, 0), player->transform().rotation());
    setActive(player, false);
    setActive(car, true);
    minimapFollows(*car);
    if (L != 1 && L != 2) showPanelChild(9, true);
    showPanelChild(gunPicked ? 4 : 0, false);
    showPanelChild(1, false);
    showPanelChild(2, false);
    if (r == 6) {
        showPanelChild(6, true);
        showPanelChild(7, true);
    }
    if (L != 2) showPanelChild(5, true);
}

void CustomContoller::TransformIntoFlyingCar() {
    if (playerDead()) return;
    const int r = excavatorselectionscript::robot;
    GameObject& car = *element(Cars, r - 1, "Cars");
    GameObject& flyer = *element(FlyingCars, r - 1, "FlyingCars");
    // Both ways the new form is put 1 lower than the old one.
    if (transforerdIntoFlyingCar) {
        transforerdIntoFlyingCar = false;
        car.transform().setPositionAndRotation(flyer.transform().position() - Vec3(0, 1, 0), flyer.transform().rotation());
        flyer.setActive(false);
        setMainCamera(false);
        setActive(carCamera, true);
        setActive(carCanvas, true);
        showPanelChild(3, true);
        showPanelChild(5, true);
        showPanelChild(6, false);
        showPanelChild(7, false);
        showPanelChild(8, false);
        car.setActive(true);
        minimapFollows(car);
    } else {
        transforerdIntoFlyingCar = true;
        flyer.transform().setPositionAndRotation(car.transform().position() - Vec3(0, 1, 0), car.transform().rotation());
        car.setActive(false);
        flyer.setActive(true);
        setMainCamera(true);
        setActive(carCamera, false);
        setActive(carCanvas, false);
        if (auto* follow = mainCame->getComponent<SmoothFollow>()) follow->SetTarget(&child(flyer, 2).transform());
        showPanelChild(3, false);
        showPanelChild(5, false);
        showPanelChild(6, true);
        showPanelChild(7, true);
        showPanelChild(8, true);
        minimapFollows(flyer);
    }
}

void CustomContoller::GunPickAndHolster() {
    if (playerDead()) return;
    // Reached before anything changes, so a robot without a gun is reported and left as it was.
    GameObject& held = *gun;
    GameObject& button = panelChild(2);
    zk::Transform& anchor = child(*player, 2).transform();
    PlayerDeath* death = player->getComponent<PlayerDeath>();
    if (!gunPicked) {
        isRiflePicked = true;
        gunPicked = true;
        held.setActive(true);
        MissionScene::setImageSprite(button, holster);
        showPanelChild(0, false);
        showPanelChild(4, true);
        if (death) death->isPickedKid = true;
        playOnPlayer("idle");
        anchor.setLocalPosition(robotCamFirePos);
        anchor.setLocalEulerAngles(robotCamFireRot);
    } else {
        isRiflePicked = false;
        gunPicked = false;
        held.setActive(false);
        MissionScene::setImageSprite(button, pick);
        showPanelChild(0, true);
        showPanelChild(4, false);
        if (death) death->isPickedKid = false;
        playOnPlayer("Idle");
        anchor.setLocalPosition(robotCamNormalPos);
        anchor.setLocalEulerAngles(robotCamNormalRot);
    }
}

void CustomContoller::btnCarPick() {
    if (playerDead()) return;
    const Ref<GameObject>& car = element(Cars, 0, "Cars");
    transforerd = true;
    setActive(player, false);
    setActive(controlls, false);
    carCameraOn(car);
    setMainCamera(false);
    setActive(carCanvas, true);
    // The parked car's pick-up zone: the car is taken once.
    if (GameObject* zone = world().findWithTag("car")) world().destroy(*zone);
    setActive(Destination, true);
    if (auto* marker = Destination->getComponent<MinimapMarker>()) marker->setMarkerActive(true);
    minimapFollows(*car);
}

GameObject& CustomContoller::panelChild(int index) const { return child(*controlls, index); }

void CustomContoller::showPanelChild(int index, bool on) const { panelChild(index).setActive(on); }

void CustomContoller::setMainCamera(bool on) const {
    if (auto* camera = mainCame->getComponent<Camera>()) camera->setEnabled(on);
}

void CustomContoller::carCameraOn(const Ref<GameObject>& car) {
    if (auto* follow = carCamera->getComponent<CarCamera>()) follow->setTarget(car);
    setActive(carCamera, true);
}

void CustomContoller::minimapFollows(GameObject& o) const {
    if (auto* map = miniMap->getComponent<MinimapController>()) map->setTarget(&o.transform());
}

void CustomContoller::playOnPlayer(const char* state) const {
    if (auto* anim = player->getComponent<Animator>()) anim->play(state);
}

// --- the information panel and the end story dialog ----------------------------------------

void CustomContoller::Info() {
    Tween::scaleTo(*infoDailog, {1, 1, 1}, {.ease = Ease::spring, .time = 0.5f, .axes = Axes::XY});
    DisableVehControls(false);
}

void CustomContoller::Cross() {
    Tween::scaleTo(*infoDailog, {0, 0, 0}, {.ease = Ease::linear, .time = 0.2f, .axes = Axes::XY});
    // Closing the panel lets the countdown go on where the level has one.
    DisableVehControls(true);
}

void CustomContoller::Skip() {
    Tween::moveLocalX(*Dailog, -810,
                      {.ease = Ease::linear, .time = 1.5f, .onCompleteTarget = gameObject(), .onComplete = "Skiped"});
}

Sequence CustomContoller::Skiped() {
    co_await wait(0);
    LevelSuccess();
}

// --- the level-1 end cutscene --------------------------------------------------------------

void CustomContoller::PlayVideo() {
    if (LevelManager::current().levelNumber != 1) return;
    const zk::Transform& pose = element(level1Video, 4, "level1Video")->transform();
    player->transform().setPositionAndRotation(pose.position(), pose.rotation());
    setActive(element(Cars, 0, "Cars"), false);
    setActive(element(level1Video, 0, "level1Video"), true);
    setActive(element(level1Video, 2, "level1Video"), true);
    setActive(element(level1Video, 3, "level1Video"), true);
    setActive(player, true);
    if (auto* camera = mainCame->getComponent<Camera>()) camera->setEnabled(true);
    setActive(carCamera, false);
    SmoothFollow::changecam1 = false;
    startSequence(LevelVideo());
}

Sequence CustomContoller::LevelVideo() {
    co_await wait(0);
    if (LevelManager::current().levelNumber != 1) co_return;
    co_await wait(2);
    setActive(element(level1Video, 0, "level1Video"), false);
    setActive(element(level1Video, 1, "level1Video"), true);
    co_await wait(2.5f);
    settleShooter(*element(level1Video, 2, "level1Video"));
    co_await wait(2);
    settleShooter(*element(level1Video, 3, "level1Video"));
    co_await wait(1);
    if (auto* anim = element(level1Video, 1, "level1Video")->getComponent<Animator>()) anim->play("Idle");
}

void CustomContoller::settleShooter(GameObject& shooter) {
    if (auto* shooting = shooter.getComponent<VideoShooting>()) shooting->setEnabled(false);
    if (auto* anim = shooter.getComponent<Animator>()) anim->play("Idle");
}

} // namespace zk
