/*
 * Reads the level's delay in awake(), then start() launches the sequences that carry the intro.
 * levelStart() waits out that delay and opens either the dialog or the briefing panel, while
 * skip() and skip2() open the panel themselves and set isSkipped to hold levelStart() back. Every
 * route that grows the panel ends in enableMission(), called by name from the tween's completion.
 */
#include "mission/LevelStart.h"

#include "mission/LevelManager.h"
#include "mission/Missions.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/tween/Tween.h"

namespace zk {
namespace {

constexpr float kDialogAway = -810;

} // namespace

ZK_DEFINE_TYPE(LevelStart, "LevelStart")

void LevelStart::describe(TypeBuilder<LevelStart>& t) {
    t.field("Md", &LevelStart::Md, Required);
    t.field("Dailog", &LevelStart::Dailog, Required);
    t.field("btn_skip", &LevelStart::btn_skip, Required);
    t.field("level2Video", &LevelStart::level2Video);
    t.op("skip", &LevelStart::skip);
    t.op("skip2", &LevelStart::skip2);
    t.op("levelStart", &LevelStart::levelStart);
    t.op("PlayVideo", &LevelStart::PlayVideo);
    // The tweens name this op in onComplete, so this string must match theirs.
    t.op("enableMission", &LevelStart::enableMission);
}

void LevelStart::awake() { levelStartTime = LevelManager::current().levelStartTime; }

void LevelStart::start() {
    // The flag is static and outlives the scene: a skip from an earlier run would otherwise cancel
    // this intro.
    isSkipped = false;
    if (LevelManager::current().willStartWithVideo) startSequence(PlayVideo());
    startSequence(levelStart());
}

Sequence LevelStart::PlayVideo() {
    co_await wait(0);
    if (LevelManager::current().levelNumber == 2)
        for (const Ref<GameObject>& o : level2Video) o->setActive(true);
}

Sequence LevelStart::levelStart() {
    co_await wait(levelStartTime);
    // Tested once, after the wait; without it a skipped intro would still slide the dialog in or
    // grow the panel again.
    if (isSkipped) co_return;
    btn_skip->setActive(false);
    if (LevelManager::current().willStartWithDailog) {
        // No completion call here: the panel stays closed until skip() or skip2() opens it.
        Tween::moveLocalX(*Dailog, 0, {.ease = Ease::easeOutBounce, .time = 1.5f});
    } else {
        Tween::scaleTo(*Md, {1, 1, 1},
                       {.ease = Ease::spring, .time = 1.0f, .axes = Axes::XY, .onCompleteTarget = gameObject(), .onComplete = "enableMission"});
    }
}

void LevelStart::skip() {
    btn_skip->setActive(false);
    isSkipped = true;
    Tween::scaleTo(*Md, {1, 1, 1},
                   {.ease = Ease::spring, .time = 0.5f, .axes = Axes::XY, .onCompleteTarget = gameObject(), .onComplete = "enableMission"});
}

void LevelStart::skip2() {
    btn_skip->setActive(false);
    isSkipped = true;
    // The slide ends at 1.5 s, the panel starts growing at 1.8 s and is full size at about 2.3 s,
    // when enableMission() runs.
    Tween::moveLocalX(*Dailog, kDialogAway, {.ease = Ease::linear, .time = 1.5f});
    // The briefing panel comes up once the dialog is nearly out of sight.
    Tween::scaleTo(*Md, {1, 1, 1},
                   {.ease = Ease::spring, .time = 0.5f, .delay = 1.8f, .axes = Axes::XY, .onCompleteTarget = gameObject(), .onComplete = "enableMission"});
}

Sequence LevelStart::enableMission() {
    co_await wait(0);
    // Its first enabling starts the typing.
    Missions* typewriter = Md->getComponentInChildren<Missions>(true);
    if (!typewriter) throw MissingReference(fmt::format("'{}' holds no Missions typewriter", Md->name()).c_str());
    typewriter->setEnabled(true);
}

} // namespace zk
