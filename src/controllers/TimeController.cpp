/*
 * Each frame this refreshes the kill read-outs, tests the loaded scene's rules against the kill
 * counters, then runs the countdown. start has to come first: it clears the static counters and
 * flags and reads the build index that picks both the rules and the time limit. A rule that fires
 * either acts at once, through the spawner, the alert, the door or the zombie, or starts an
 * outcome sequence. Such a sequence lets a short delay pass, waits out an open pause dialog and
 * then opens its dialog; the countdown opens success directly, without either wait.
 */
#include "controllers/TimeController.h"

#include "controllers/GameDialogs.h"
#include "mission/LevelManager.h"
#include "mission/MissionScene.h"
#include "opponents/spawners/EnemySpawner.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

namespace zk {
namespace {

constexpr int kMainMenuScene = 0;
// The kills read-out counts police there, and killing police fails nothing.
constexpr int kPoliceScene = 22;
constexpr float kOutcomeDelay = 2.5f;
constexpr float kCrashDelay = 1;
// Counted from the moment the alert starts to grow, so its 0.5 second growth is part of the 3
// seconds.
constexpr float kAlertShown = 3;

enum class Counter { Enemies, Animals };
// Complete and DogLost start their outcome; the others are the scene's one scripted event.
enum class Event { Complete, DogLost, Reinforcement, Alert, Zombie, DoorThenAlert };

struct SceneRule {
    int scene;
    Counter counter;
    // Strictly greater: with 4, the rule fires at the fifth kill.
    int above; // fires while the counter is greater
    Event event;
};

// Per build index, applied top to bottom.
constexpr SceneRule kRules[] = {
    {3, Counter::Animals, 4, Event::Complete},
    {4, Counter::Enemies, 9, Event::Complete},
    {5, Counter::Enemies, 1, Event::Reinforcement},
    {5, Counter::Enemies, 11, Event::Complete},
    {6, Counter::Enemies, 6, Event::Alert},
    {6, Counter::Enemies, 99, Event::Complete},
    {7, Counter::Animals, 5, Event::Complete},
    {8, Counter::Enemies, 2, Event::DogLost},
    {8, Counter::Enemies, 24, Event::Complete},
    {10, Counter::Enemies, 34, Event::Zombie},
    {11, Counter::Enemies, 39, Event::Complete},
    {12, Counter::Enemies, 44, Event::Complete},
    {14, Counter::Enemies, 9, Event::DoorThenAlert},
    {15, Counter::Enemies, 4, Event::Reinforcement},
    {15, Counter::Enemies, 44, Event::Complete},
    {16, Counter::Enemies, 8, Event::DoorThenAlert},
    {17, Counter::Enemies, 4, Event::Reinforcement},
};

} // namespace

ZK_DEFINE_TYPE(TimeController, "TimeController")

void TimeController::describe(TypeBuilder<TimeController>& t) {
    t.field("EnemyKilled", &TimeController::EnemyKilled, Required);
    t.field("AnimalKilled", &TimeController::AnimalKilled, Required);
    t.field("timeToCompleteLevel", &TimeController::timeToCompleteLevel);
    t.field("maincamera", &TimeController::maincamera, Required);
    // Not Required, because only some scenes' rules touch them: the zombie in 10, the alert in 6,
    // 14 and 16, the door in 14 and 16.
    t.field("captureZombie", &TimeController::captureZombie);
    t.field("alertDialoge", &TimeController::alertDialoge);
    t.field("door", &TimeController::door);
    t.field("check1", &TimeController::check1);
    // A start by name bypasses the flag tests in update and applySceneRules, so the three outcome
    // sequences test their own flag again.
    t.op("levelComplete", &TimeController::levelComplete);
    t.op("levelFail", &TimeController::levelFail);
    t.op("Dai_Fail", &TimeController::Dai_Fail);
    t.op("hideAlert", &TimeController::hideAlert);
}

// The table ends at index 21, so 22 gets 1000 seconds, as does a negative index.
int TimeController::timeLimitOf(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(timeToCompleteLevels.size())) return kTimePastTheTable;
    return timeToCompleteLevels[static_cast<std::size_t>(buildIndex)];
}

void TimeController::start() {
    gameManager = world().find("GameManager");
    enemyCounter = 0;
    animalCounter = 0;
    policeCounter = 0;
    heliIsCrashed = false;
    scene_ = MissionScene::buildIndex();
    timeToCompleteLevel = static_cast<float>(timeLimitOf(scene_));
    // Static like the counters: left true from an earlier scene, it would keep this countdown from
    // ever opening its dialog.
    isTimeOver = false;
    isGamePaused = false;
    check1 = false;
}

// --- each frame --------------------------------------------------------------------------

void TimeController::update() {
    MissionScene::setText(*AnimalKilled, std::to_string(animalCounter));
    if (scene_ == kPoliceScene) {
        MissionScene::setText(*EnemyKilled, std::to_string(policeCounter));
    } else {
        // The counter stays above zero after the first police kill, so failing_ keeps this from
        // starting a sequence every frame.
        if (policeCounter > 0 && !failing_) startSequence(levelFail("Do Not kill the Police Man!"));
        MissionScene::setText(*EnemyKilled, std::to_string(killsShown()));
    }
    applySceneRules();
    if (heliIsCrashed && !crashing_) startSequence(Dai_Fail());
    if (Input::getKeyUp(Key::Escape) && Input::platform() == Platform::Android) MissionScene::loadScene(kMainMenuScene);

    // The countdown stops at its first value below zero; exactly 0 still takes one more step
    // before the success opens.
    if (timeToCompleteLevel >= 0 && !isGamePaused) timeToCompleteLevel -= Time::deltaTime();
    if (timeToCompleteLevel < 0 && !isTimeOver) {
        // Set first: a dialog that cannot open is reported once, not every frame.
        isTimeOver = true;
        GameDialogs* dialogs = maincamera->getComponent<GameDialogs>();
        if (!dialogs) throw MissingReference(fmt::format("'{}' has no GameDialogs", maincamera->name()).c_str());
        dialogs->Dia_Success();
    }
}

// Only the read-out uses this; the rules compare enemyCounter itself, so the two numbers can
// differ.
int TimeController::killsShown() const {
    // The level select's record, when one was chosen in this run; else this scene's kills.
    if (!LevelManager::Instance().currentLevel) return enemyCounter;
    return LevelManager::current().NumOfEnemies;
}

// Rows are tested independently: if the count in scene 5 jumps from 1 to 12, the reinforcement and
// the completion both fire in the same frame.
void TimeController::applySceneRules() {
    for (const SceneRule& rule : kRules) {
        if (rule.scene != scene_) continue;
        const int count = rule.counter == Counter::Enemies ? enemyCounter : animalCounter;
        if (count <= rule.above) continue;
        switch (rule.event) {
        case Event::Complete:
            if (!completing_) startSequence(levelComplete());
            break;
        case Event::DogLost:
            // Tested every frame from the third kill on, so the dog may be lost at any later time;
            // failing_ comes first and spares the search once the failure has begun.
            if (!failing_ && !world().findWithTag("DummyPlayer")) startSequence(levelFail("Dog is Killed!"));
            break;
        default:
            if (check1) break;
            // Set before the event runs, so one that throws is not tried again every frame.
            check1 = true;
            if (rule.event == Event::Reinforcement) reinforcement();
            else if (rule.event == Event::Alert) alert();
            else if (rule.event == Event::Zombie) captureZombie->setActive(true);
            else {
                turnDoor();
                alert();
            }
            break;
        }
    }
}

void TimeController::reinforcement() {
    EnemySpawner* spawner = gameManager->getComponent<EnemySpawner>();
    if (!spawner) throw MissingReference(fmt::format("'{}' has no EnemySpawner", gameManager->name()).c_str());
    spawner->reSpawnEnemies(true);
}

void TimeController::alert() {
    Tween::scaleTo(*alertDialoge, {1, 1, 1}, {.ease = Ease::spring, .time = 0.5f, .axes = Axes::XY});
    startSequence(hideAlert());
    // Every alert brings its reinforcement.
    reinforcement();
}

void TimeController::turnDoor() { Tween::rotateTo(*door, {0, -10, 0}, {.ease = Ease::spring, .speed = 50}); }

Sequence TimeController::hideAlert() {
    co_await wait(kAlertShown);
    Tween::scaleTo(*alertDialoge, {0, 0, 0}, {.ease = Ease::linear, .time = 0.5f, .axes = Axes::XY});
}

// --- outcomes ----------------------------------------------------------------------------

GameDialogs& TimeController::mainDialogs() const {
    GameObject* camera = world().findWithTag("MainCamera");
    GameDialogs* dialogs = camera ? camera->getComponent<GameDialogs>() : nullptr;
    if (!dialogs) throw MissingReference("no GameDialogs on the object tagged \"MainCamera\"");
    return *dialogs;
}

// Unlike mainDialogs, a missing camera or component counts as no pause here; the wait then ends
// and mainDialogs reports what is missing.
bool TimeController::pauseOpen() const {
    GameObject* camera = world().findWithTag("MainCamera");
    GameDialogs* dialogs = camera ? camera->getComponent<GameDialogs>() : nullptr;
    return dialogs && dialogs->pauseOpen();
}

Sequence TimeController::levelComplete() {
    if (completing_) co_return;
    // Set before the lookup below, so a missing GameDialogs throws once instead of every frame
    // while the rule holds.
    completing_ = true;
    GameDialogs* own = getComponent<GameDialogs>();
    if (!own) throw MissingReference(fmt::format("'{}' has no GameDialogs", gameObject().name()).c_str());
    own->outcomeUnderWay();
    co_await wait(kOutcomeDelay);
    // A pause opened in the meantime keeps the outcome back until it closes.
    if (pauseOpen()) co_await waitUntil([this] { return !pauseOpen(); });
    // Time stops only after the waits, so play goes on during the 2.5 seconds.
    Time::setTimeScale(0);
    mainDialogs().Dia_Success();
}

// The statement is taken by value because the sequence outlives the call: a reference to the
// caller's temporary string would dangle by the time the dialog opens.
Sequence TimeController::levelFail(std::string statement) {
    if (failing_) co_return;
    failing_ = true;
    GameDialogs* own = getComponent<GameDialogs>();
    if (!own) throw MissingReference(fmt::format("'{}' has no GameDialogs", gameObject().name()).c_str());
    own->outcomeUnderWay();
    co_await wait(kOutcomeDelay);
    if (pauseOpen()) co_await waitUntil([this] { return !pauseOpen(); });
    Time::setTimeScale(0);
    mainDialogs().Dia_Failed(statement);
}

// heliIsCrashed is not cleared here, so crashing_ is what limits this to one run. Unlike the other
// two outcomes it does not call outcomeUnderWay, and it waits 1 second instead of 2.5.
Sequence TimeController::Dai_Fail() {
    if (crashing_) co_return;
    crashing_ = true;
    Log::info("it is called......");
    co_await wait(kCrashDelay);
    if (pauseOpen()) co_await waitUntil([this] { return !pauseOpen(); });
    // The controls and the time scale stay as they are.
    mainDialogs().Dia_Failed("");
}

} // namespace zk
