/*
 * Runs a mission scene's dialogs: the two briefing panels, the start of play, pause and resume,
 * and the dialogs that end a mission. Buttons reach it in two ways: through the operations
 * registered in describe, and as objects in the scene whose names pressed3D matches. Two flags
 * order the endings: outcomeUnderWay raises outcomeComing_, which keeps the fire button away, and
 * openOutcome raises outcome_, after which no second outcome opens and pause and resume do
 * nothing. Pausing and resuming change both the time scale and TimeController::isGamePaused.
 */
#include "controllers/GameDialogs.h"

#include "controllers/TimeController.h"
#include "frontend/StoryProgress.h"
#include "mission/LevelResults.h"
#include "mission/MissionScene.h"
#include "mission/Missions.h"
#include "opponents/spawners/EnemySpawner.h"
#include "opponents/spawners/PlayerSpawner.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/kits/hud/Radar.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"

#include <climits>
#include <utility>
#include <vector>

namespace zk {
namespace {

constexpr int kMainMenuScene = 0;
constexpr int kLevelSelectScene = 2;
constexpr int kCashPerSuccess = 100;
constexpr float kPanelOut = -810;
// Story level K is the scene at build index K + 2.
constexpr int kStoryLevelOffset = 2;

// Never wraps: cash that overflowed would turn negative and the saved progress would be lost.
int addWithoutOverflow(int a, int b) {
    // The sum is made in the wider type, so the clamp sees its true value: INT_MAX + 100 comes
    // back as INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

} // namespace

ZK_DEFINE_TYPE(GameDialogs, "GameDialogs")

void GameDialogs::describe(TypeBuilder<GameDialogs>& t) {
    t.field("success", &GameDialogs::success, Required);
    t.field("failed", &GameDialogs::failed, Required);
    t.field("timesup", &GameDialogs::timesup, Required);
    t.field("gameover", &GameDialogs::gameover, Required);
    t.field("paused", &GameDialogs::paused, Required);
    t.field("allBG", &GameDialogs::allBG, Required);
    t.field("btn_Shoot", &GameDialogs::btn_Shoot, Required);
    t.field("btn_Simple", &GameDialogs::btn_Simple, Required);
    t.field("btn_Wolf", &GameDialogs::btn_Wolf, Required);
    t.field("fighter", &GameDialogs::fighter);
    t.field("gameManager", &GameDialogs::gameManager, Required);
    t.field("simpleBoy", &GameDialogs::simpleBoy, Required);
    t.field("wolfBoy", &GameDialogs::wolfBoy, Required);
    t.field("wolf", &GameDialogs::wolf, Required);
    t.field("simpleBoyControlls", &GameDialogs::simpleBoyControlls, Required);
    t.field("wolfBoyControlls", &GameDialogs::wolfBoyControlls, Required);
    t.field("wolfControlls", &GameDialogs::wolfControlls, Required);
    t.field("face", &GameDialogs::face, Required);
    t.field("video", &GameDialogs::video, Required);
    t.field("joyStick", &GameDialogs::joyStick, Required);
    t.field("MD", &GameDialogs::MD, Required);
    t.field("dailauge1", &GameDialogs::dailauge1, Required);
    t.field("dialauge2", &GameDialogs::dialauge2, Required);
    t.field("heathBar", &GameDialogs::heathBar, Required);
    t.field("btn_Paused", &GameDialogs::btn_Paused);
    t.field("simpleImage", &GameDialogs::simpleImage);
    t.field("wBoyImage", &GameDialogs::wBoyImage);
    t.field("wolfImage", &GameDialogs::wolfImage);
    t.field("isServivalMode", &GameDialogs::isServivalMode);
    t.field("Cam", &GameDialogs::Cam, Required);
    t.field("transfarmCount", &GameDialogs::transfarmCount);
    t.field("loading", &GameDialogs::loading, Required);
    // The methods are called by these names: skip2 passes "enableMission" as a string, so a name
    // changed here must be changed there too.
    t.op("Play", &GameDialogs::Play);
    t.op("Pause", &GameDialogs::Pause);
    t.op("Home", &GameDialogs::Home);
    t.op("skip1", &GameDialogs::skip1);
    t.op("skip2", &GameDialogs::skip2);
    t.op("enableMission", &GameDialogs::enableMission);
    t.op("Btn_Main", &GameDialogs::Btn_Main);
    t.op("Btn_Restart", &GameDialogs::Btn_Restart);
    t.op("Btn_Next", &GameDialogs::Btn_Next);
    t.op("Btn_Resume", &GameDialogs::Btn_Resume);
    t.op("TransfarmSimple", &GameDialogs::TransfarmSimple);
    t.op("TransfarmWBoy", &GameDialogs::TransfarmWBoy);
    t.op("TransfarmWolf", &GameDialogs::TransfarmWolf);
    t.op("Transfarm", &GameDialogs::Transfarm);
    t.op("Dia_GameOver", &GameDialogs::Dia_GameOver);
    t.op("Dia_Success", &GameDialogs::Dia_Success);
    t.op("Dia_Failed", &GameDialogs::Dia_Failed);
    t.op("Dia_TimesUp", &GameDialogs::Dia_TimesUp);
    t.op("Dia_Paused", &GameDialogs::Dia_Paused);
    t.op("DisableVehControls", &GameDialogs::DisableVehControls);
    t.op("ShowAdd", &GameDialogs::ShowAdd);
}

// A scene can be left from the pause dialog with the time scale at 0; without this reset the next
// one could begin frozen.
void GameDialogs::start() {
    Time::setTimeScale(1);
    transfarmCount = 1;
}

// --- the briefing ------------------------------------------------------------------------

void GameDialogs::skip1() {
    // Both tweens are started at once; the delay lets the first panel cover about half its way out
    // (0.8 of 1.5 seconds) before the second comes in.
    Tween::moveLocalX(*dailauge1, kPanelOut, {.ease = Ease::linear, .time = 1.5f});
    Tween::moveLocalX(*dialauge2, 0, {.ease = Ease::easeOutBounce, .time = 1.5f, .delay = 0.8f});
}

void GameDialogs::skip2() {
    Tween::moveLocalX(*dialauge2, kPanelOut, {.ease = Ease::linear, .time = 1.5f});
    // The delay of 1.8 seconds outlasts the 1.5 second slide, so the panel has left before MD
    // grows. enableMission follows on completion, about 2.3 seconds after the call.
    Tween::scaleTo(*MD, {1, 1, 1},
                   {.ease = Ease::spring, .time = 0.5f, .delay = 1.8f, .axes = Axes::XY,
                    .onCompleteTarget = gameObject(), .onComplete = "enableMission"});
}

Sequence GameDialogs::enableMission() {
    co_await wait(0);
    if (auto* typewriter = MD->getComponentInChildren<Missions>()) typewriter->setEnabled(true);
}

// --- play --------------------------------------------------------------------------------

void GameDialogs::Play() {
    // A second press finds the video gone already.
    if (video) world().destroy(*video);
    // Either spawner may be absent, and play still starts. The helpers' one is switched on only in
    // survival mode.
    if (auto* enemies = gameManager->getComponent<EnemySpawner>()) enemies->setEnabled(true);
    if (isServivalMode)
        if (auto* helpers = gameManager->getComponent<PlayerSpawner>()) helpers->setEnabled(true);
    GameObject& form = *fighter;
    form.setActive(true);
    MissionScene::setListenerVolume(1);
    MD->setActive(false);
    heathBar->setActive(true);
    sendSetTar(Cam->gameObject(), form);
    enableRadar(form);
    joyStick->setActive(true);
    btn_Shoot->setActive(true);
    // The countdown and the scene's rules run from play on, whichever play button was pressed.
    if (auto* timer = getComponent<TimeController>()) timer->setEnabled(true);
}

void GameDialogs::sendSetTar(GameObject& from, GameObject& form) const {
    // Child 2 of every form is what the camera follows.
    Transform* anchor = form.transform().child(2);
    // A form without that child stops here with an error that names it, instead of leaving the
    // camera without a target.
    if (!anchor) throw MissingReference(fmt::format("child 2 of '{}' is missing", form.name()).c_str());
    from.sendMessageUpwards("SetTar", Ref<GameObject>(&anchor->gameObject()));
}

void GameDialogs::enableRadar(GameObject& form) const {
    if (auto* radar = form.getComponent<Radar>()) radar->setEnabled(true);
}

// --- 3D buttons --------------------------------------------------------------------------

void GameDialogs::update() {
    RaycastHit hit;
    if (Physics::pointerDownHit(*Cam, hit)) pressed3D(hit.gameObject->name());
}

// The names are those of the objects in the scene, so renaming a button there cuts it off from its
// action; a name not listed does nothing.
void GameDialogs::pressed3D(const std::string& name) {
    if (name == "Button_refill") {
        Time::setTimeScale(1);
        Log::info("refill");
        TimeController::isGamePaused = false;
    } else if (name == "Button_resume") {
        // An outcome ends play: its dialog stays over a frozen game.
        if (outcome_) return;
        if (auto* timer = getComponent<TimeController>()) timer->setEnabled(true);
        // Must come before the lines that clear the pause: Dia_Paused raises the flag and stops
        // time even when it closes the dialog. The other way round, the dialog would vanish and
        // the game stay frozen.
        Dia_Paused(false);
        TimeController::isGamePaused = false;
        Time::setTimeScale(1);
        MissionScene::setListenerVolume(1);
    } else if (name == "Button_restart") {
        // Dia_Success sets the listener volume to 0, so the buttons that lead on from its dialog
        // turn it up again.
        MissionScene::setListenerVolume(1);
        MissionScene::reloadScene();
    } else if (name == "Button_main" || name == "home") {
        MissionScene::setListenerVolume(1);
        MissionScene::loadScene(kMainMenuScene);
    } else if (name == "Button_next") {
        MissionScene::setListenerVolume(1);
        loading->setActive(true);
        // Goes straight on in build order: from story level 3 at index 5 to level 4 at index 6.
        // Btn_Next opens the level selection instead.
        MissionScene::loadScene(MissionScene::buildIndex() + 1);
    } else if (name == "Button_Exit") {
        MissionScene::setListenerVolume(1);
        Time::setTimeScale(1);
    } else if (name == "play") {
        // Starts play without the spawners, the video, the health bar or the joystick.
        GameObject& form = *fighter;
        form.setActive(true);
        MissionScene::setListenerVolume(1);
        MD->setActive(false);
        // Play takes the camera from Cam and the timer from this object. Here both come from the
        // tagged camera, so the countdown starts only if its component sits there.
        GameObject* camera = world().findWithTag("MainCamera");
        if (!camera) throw MissingReference("no object tagged \"MainCamera\"");
        sendSetTar(*camera, form);
        if (auto* timer = camera->getComponent<TimeController>()) timer->setEnabled(true);
        enableRadar(form);
        btn_Shoot->setActive(true);
    }
}

// --- user-interface buttons --------------------------------------------------------------

void GameDialogs::Pause() {
    // Once an outcome dialog is open the game stays frozen behind it.
    if (outcome_) return;
    Dia_Paused(true);
}

void GameDialogs::Btn_Resume() {
    if (outcome_) return;
    Dia_Paused(false);
    TimeController::isGamePaused = false;
    Time::setTimeScale(1);
}

void GameDialogs::Home() {
    MissionScene::setListenerVolume(1);
    MissionScene::loadScene(kMainMenuScene);
}

void GameDialogs::Btn_Main() { MissionScene::loadScene(kMainMenuScene); }

void GameDialogs::Btn_Restart() {
    MissionScene::reloadScene();
    loading->setActive(true);
}

void GameDialogs::Btn_Next() {
    MissionScene::loadScene(kLevelSelectScene);
    Log::info("Application");
}

// --- dialogs -----------------------------------------------------------------------------

bool GameDialogs::pauseOpen() const { return paused && paused->activeSelf(); }

void GameDialogs::Dia_Paused(bool a) {
    // Resuming passes through this paused state; the caller then clears it.
    TimeController::isGamePaused = true;
    Time::setTimeScale(0);
    paused->setActive(a);
    allBG->setActive(a);
    // The value is inverted: opening the pause hides the form and the fire button, closing it
    // shows them again.
    DisableVehControls(!a);
}

void GameDialogs::DisableVehControls(bool a) {
    // The form itself goes, not only its controls.
    if (fighter) fighter->setActive(a);
    // An outcome on its way took the fire button away; closing the pause does not bring it back.
    btn_Shoot->setActive(a && !outcomeComing_);
}

void GameDialogs::ShowAdd() {
    if (btn_Paused) btn_Paused->setActive(false);
}

// Covers the time between an outcome being decided and its dialog opening. Pause and resume still
// work then, because they test outcome_ and not this flag.
void GameDialogs::outcomeUnderWay() {
    outcomeComing_ = true;
    heathBar->setActive(false);
    btn_Shoot->setActive(false);
}

// The first outcome wins. Returns true for the call that opened its dialog and false for a later
// one, which changes nothing.
bool GameDialogs::openOutcome(const Ref<GameObject>& dialog) {
    if (outcome_) return false;
    // Set before the dialog is activated, so an outcome reported while the objects below are being
    // switched is already turned away.
    outcome_ = true;
    TimeController::isGamePaused = true;
    dialog->setActive(true);
    allBG->setActive(true);
    DisableVehControls(false);
    ShowAdd();
    return true;
}

void GameDialogs::Dia_Success() {
    // Paid once a scene: the rules' sequence and the countdown's end may both arrive.
    if (outcome_) return;
    MissionScene::setListenerVolume(0);
    const int cash = addWithoutOverflow(Prefs::getInt("myCash"), kCashPerSuccess);
    // Story level K sits at index K + 2, so this is K + 1, the level the win opens: winning level
    // 3 at index 5 gives 4.
    const int reached = MissionScene::buildIndex() - 1;
    // One transaction: a crash never keeps the cash without the unlock, or the reverse.
    std::vector<std::pair<std::string, int>> progress{{"myCash", cash}};
    // Replaying an earlier level must not take levels away: with LevelOpen at 6, winning level 3
    // gives 4 and leaves the stored value alone.
    if (Prefs::getInt("LevelOpen") < reached) progress.emplace_back("LevelOpen", reached);
    // The story key that opens the next button of the level's group on the story screen.
    if (const std::string key = StoryProgress::winKey(MissionScene::buildIndex() - kStoryLevelOffset); !key.empty())
        progress.emplace_back(key, 1);
    // The win and its kills of every kind, for the story's level buttons. Police kills fail
    // every scene but the police one, so only there does a success count any.
    const int level = MissionScene::buildIndex() - kStoryLevelOffset;
    const int beasts = addWithoutOverflow(TimeController::enemyCounter, TimeController::animalCounter);
    const int kills = addWithoutOverflow(beasts, TimeController::policeCounter);
    // Level 1 is at build index 3; a scene before that still earns the cash but records no level
    // result.
    if (level >= 1)
        for (auto& v : LevelResults::win(LevelResults::kStory, level, kills)) progress.push_back(std::move(v));
    // Written before the dialog opens, so the progress is stored by the time one of its buttons
    // can load another scene.
    Prefs::setInts(progress);
    openOutcome(success);
    Log::info("LevelOpen..... = {}", Prefs::getInt("LevelOpen"));
}

// Tests outcome_ itself, although openOutcome does so too, because the text is written first: a
// late failure must not change the words of a failure dialog already on screen. The statement goes
// into the dialog's child 0, and a missing child is reported before any outcome is recorded.
void GameDialogs::Dia_Failed(std::string statement) {
    if (outcome_) return;
    Transform* line = failed->transform().child(0);
    if (!line) throw MissingReference(fmt::format("child 0 of '{}' is missing", failed->name()).c_str());
    MissionScene::setText(line->gameObject(), std::move(statement));
    openOutcome(failed);
}

// Neither this nor Dia_TimesUp needs a test of its own: they do nothing ahead of openOutcome,
// which turns away a late call.
void GameDialogs::Dia_GameOver() { openOutcome(gameover); }

void GameDialogs::Dia_TimesUp() { openOutcome(timesup); }

} // namespace zk
