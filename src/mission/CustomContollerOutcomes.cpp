#include "mission/CustomContoller.h"

#include "camera/SmoothFollow.h"
#include "frontend/AdFacade.h"
#include "frontend/excavatorselectionscript.h"
#include "combat/PlayerHealthSystem.h"
#include "mission/CustomContollerRefs.h"
#include "mission/LevelManager.h"
#include "mission/LevelResults.h"
#include "mission/MissionScene.h"
#include "opponents/gunners/VideoShooting.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace zk {
using namespace contollerRefs;

namespace {

constexpr float kPauseTimeScale = 0.000001f;
constexpr int kLevelSelectScene = 2;

// Never wraps: cash that overflowed would turn negative and the saved progress would be lost.
int addWithoutOverflow(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// Words for what ended the mission (PlayerHealthSystem's causes), on the lose dialog.
std::string failureStatement(const std::string& cause) {
    if (cause == PlayerHealthSystem::kCrashed) return "CRASHED! Your flying car was wrecked.";
    if (cause == PlayerHealthSystem::kShot) return "SHOT DOWN! The criminals were too many for you.";
    return "YOU WENT DOWN!";
}

// Stars for how well the mission went: one for the win, one for keeping at least half the
// health, one for keeping most of it (on a timed level, with a quarter of the clock still left).
int starsFor(float life, bool timed, float timeLeft, float timeGiven) {
    int stars = 1;
    if (life >= 0.5f) ++stars;
    if (life >= 0.8f && (!timed || timeLeft >= 0.25f * timeGiven)) ++stars;
    return stars;
}

const Color kStarLit{1, 1, 1, 1};
const Color kStarUnlit{0.25f, 0.27f, 0.32f, 0.9f};

} // namespace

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
    advertDue = true;
    const LevelManager& level = LevelManager::current();
    const int cash = addWithoutOverflow(Prefs::getInt("myCash"), level.CoinsOnComplete);
    const int next = addWithoutOverflow(level.levelNumber, 1);
    // One transaction: a crash never keeps the cash without the unlock, or the reverse.
    std::vector<std::pair<std::string, int>> progress{{"1stlevelComplete", 1}, {"myCash", cash}};
    if (Prefs::getInt("LevelOpen") < next) progress.emplace_back("LevelOpen", next);
    // The level select shows the win and the best result: the time left against the clock, else the kills.
    const int result = level.isEnableTime ? static_cast<int>(std::ceil(std::clamp(levelTime, 0.0f, 1e6f)))
                                          : enemyCounter;
    for (auto& v : LevelResults::win(LevelResults::kRobot, level.levelNumber, result)) progress.push_back(std::move(v));
    Prefs::setInts(progress);

    Time::setTimeScale(0);
    isGamePaused = true;
    showResult(level);
    setActive(winDialog, true);
    DisableVehControls(false);
    // The win's record in the log, after its commit: a line here means the progress it names
    // was on disk (or says it was not), whatever becomes of the process next.
    Log::info("mission: level {} won, progress {}: myCash {}, LevelOpen {}", level.levelNumber,
              Prefs::isSaved() ? "saved" : "not saved", cash, Prefs::getInt("LevelOpen"));
}

void CustomContoller::TimeOver() {
    if (xxx) {
        advertDue = true;
        xxx = false;
    }
    Time::setTimeScale(0);
    isGamePaused = true;
    setActive(timeDialog, true);
    DisableVehControls(false);
}

void CustomContoller::LevelFailed(std::string cause) {
    advertDue = true;
    MissionScene::setText(child(*loseDialog, 0), failureStatement(cause));
    MissionScene::setText(child(child(*loseDialog, 1), 1), failureHint(cause));
    setActive(loseDialog, true);
    DisableVehControls(false);
    isGamePaused = true;
    Time::setTimeScale(0);
}

void CustomContoller::showResult(const LevelManager& level) {
    const auto* health = gameManager ? gameManager->getComponent<PlayerHealthSystem>() : nullptr;
    const int stars = starsFor(health ? health->Life : 1, level.isEnableTime, levelTime, level.Time);
    GameObject& panel = child(*winDialog, 1);
    GameObject& row = child(panel, 1);
    for (int i = 0; i < 3; ++i) MissionScene::setImageColor(child(row, i), i < stars ? kStarLit : kStarUnlit);
    MissionScene::setText(child(panel, 2), "+$" + std::to_string(level.CoinsOnComplete) + " paid into your account");
    earnedStars = stars;
}

std::string CustomContoller::failureHint(const std::string& cause) const {
    if (cause == PlayerHealthSystem::kCrashed) return "Fly high, clear of the rooftops, and land to fight.";
    // Only a robot that carries one is told to use its gun.
    if (armed) return "Use Gun for easy Kill...";
    return "Fight them one at a time, or run them over in the car.";
}

void CustomContoller::showAdvertDue() {
    // The advert comes between the result and what the player chose next, never over the result.
    if (!advertDue) return;
    advertDue = false;
    AdFacade::ShowInterstitial();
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
    showAdvertDue();
    MissionScene::reloadScene();
    isGamePaused = false;
    setActive(loading, true);
}

void CustomContoller::NextLevel() {
    showAdvertDue();
    isGamePaused = false;
    MissionScene::loadScene(kLevelSelectScene);
}

void CustomContoller::Home() {
    showAdvertDue();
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
    if (transforerd && !transforerdIntoFlyingCar) setActive(carCanvas, a);
    setActive(healtbar, a);
    setMinimapImages(a);
}

void CustomContoller::setMinimapImages(bool on) {
    GameObject& map = *miniMap;
    GameObject& first = child(map, 0);
    MissionScene::setImageEnabled(map, on);
    MissionScene::setImageEnabled(first, on);
    MissionScene::setImageEnabled(child(map, 1), on);
    MissionScene::setImageEnabled(child(first, 1), on);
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
