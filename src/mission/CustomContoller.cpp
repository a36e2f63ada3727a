#include "mission/CustomContoller.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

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
    t.op("LevelFailed", &CustomContoller::LevelFailed);
    t.op("DisableVehControls", &CustomContoller::DisableVehControls);
    t.op("LevelSuccess", &CustomContoller::LevelSuccess);
    t.op("TimeOver", &CustomContoller::TimeOver);
    t.op("levelComplete", &CustomContoller::levelComplete);
    t.op("PlayVideo", &CustomContoller::PlayVideo);
    t.order(kExecutionOrder);
}

void CustomContoller::awake() {}
void CustomContoller::start() {}
void CustomContoller::update() {}
void CustomContoller::Play() {}
void CustomContoller::PauseGame() {}
void CustomContoller::ResumeGame() {}
void CustomContoller::Replay() {}
void CustomContoller::NextLevel() {}
void CustomContoller::Home() {}
void CustomContoller::LevelFailed(std::string loseStatement) { (void)loseStatement; }
void CustomContoller::DisableVehControls(bool a) { (void)a; }
void CustomContoller::LevelSuccess() {}
void CustomContoller::TimeOver() {}
Sequence CustomContoller::levelComplete() { co_return; }
void CustomContoller::PlayVideo() {}
void CustomContoller::setUpLevel() {}
void CustomContoller::setMinimapImages(bool on) { (void)on; }
void CustomContoller::continueCountdown() {}

} // namespace zk
