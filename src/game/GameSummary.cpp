/*
 * Reads the state of the loaded world and writes it into the summary as named values, changing
 * nothing in the game. summariseGame looks for a CustomContoller first; without one it falls back
 * on GameDialogs and summariseTimed, and with neither only the robot is reported. Both paths
 * derive the outcome from the open dialog, then add the texts and counters that belong to their
 * kind of mission.
 */
#include "game/GameSummary.h"

#include "combat/PlayerHealthSystem.h"
#include "controllers/GameDialogs.h"
#include "controllers/TimeController.h"
#include "frontend/excavatorselectionscript.h"
#include "mission/CustomContoller.h"
#include "mission/LevelManager.h"
#include "platform/app/Engine.h"
#include "platform/app/Summary.h"
#include "platform/ui/Text.h"

#include <initializer_list>
#include <string>

namespace zk {
namespace {
// An unset reference counts as closed, and so does a dialog whose parent is inactive, even if its
// own flag is on.
bool open(const Ref<GameObject>& dialog) { return dialog && dialog->activeInHierarchy(); }

// The text of the dialog's descendant at the path of child indices, as the player reads it; ""
// where the dialog has no such text.
std::string textAt(const Transform& dialog, std::initializer_list<int> path) {
    // Goes down one level per index, counting from 0: {1, 2} is the third child of the dialog's
    // second child. A missing child ends the walk with "".
    const Transform* at = &dialog;
    for (int i : path)
        if (!(at = at->child(i))) return "";
    const auto* text = at->gameObject().getComponent<Text>();
    return text ? text->text : "";
}

// A timed mission: its dialog, the statement of a failure, its counters and the time left.
void summariseTimed(World& world, const GameDialogs& dialogs, Summary& s) {
    std::string outcome = "playing";
    // The order is a priority: with both the success and the paused dialog open, the outcome is
    // "success".
    if (open(dialogs.success)) outcome = "success";
    else if (open(dialogs.failed)) outcome = "failure";
    else if (open(dialogs.gameover)) outcome = "gameover";
    else if (open(dialogs.timesup)) outcome = "timeup";
    else if (open(dialogs.paused)) outcome = "paused";
    s.set("outcome", outcome);
    // The outcome "failure" already proves that this dialog is set, so it can be dereferenced.
    if (outcome == "failure") s.set("statement", textAt(dialogs.failed->transform(), {0}));
    s.counter("enemyCounter", static_cast<long long>(TimeController::enemyCounter));
    s.counter("policeCounter", static_cast<long long>(TimeController::policeCounter));
    s.counter("animalCounter", static_cast<long long>(TimeController::animalCounter));
    // The timer is looked for on the object that holds the dialogs, not in the whole world.
    // Without one the summary has no remainingTime entry, rather than a 0.
    if (const auto* timer = dialogs.getComponent<TimeController>())
        s.counter("remainingTime", static_cast<double>(timer->timeToCompleteLevel));
    if (const auto* health = world.findObjectOfType<PlayerHealthSystem>())
        s.counter("life", static_cast<double>(health->Life));
}
} // namespace

void summariseGame(Engine& engine, Summary& s) {
    World& world = engine.world();
    s.counter("robot", static_cast<long long>(excavatorselectionscript::robot));
    const auto* mission = world.findObjectOfType<CustomContoller>();
    if (!mission) {
        if (const auto* dialogs = world.findObjectOfType<GameDialogs>()) summariseTimed(world, *dialogs, s);
        return;
    }
    std::string outcome = "playing";
    if (open(mission->winDialog)) outcome = "success";
    else if (open(mission->loseDialog)) outcome = "failure";
    else if (open(mission->timeDialog)) outcome = "timeup";
    else if (open(mission->pauseDialog)) outcome = "paused";
    s.set("outcome", outcome);
    // What the failure dialog says, as the player reads it.
    if (outcome == "failure") {
        s.set("statement", textAt(mission->loseDialog->transform(), {0}));
        s.set("hint", textAt(mission->loseDialog->transform(), {1, 1}));
    }
    if (outcome == "success") {
        s.counter("stars", static_cast<long long>(mission->stars()));
        s.set("reward", textAt(mission->winDialog->transform(), {1, 2}));
    }
    // current() is called only when a level has been chosen; otherwise the level is reported as 0,
    // which is no mission's number.
    s.counter("level", static_cast<long long>(LevelManager::Instance().currentLevel ? LevelManager::current().levelNumber : 0));
    s.counter("enemyCounter", static_cast<long long>(CustomContoller::enemyCounter));
    s.counter("robotActivatorCount", static_cast<long long>(CustomContoller::robotActivatorCount));
    s.counter("remainingTime", static_cast<double>(mission->remainingTime()));
    if (const auto* health = world.findObjectOfType<PlayerHealthSystem>()) s.counter("life", static_cast<double>(health->Life));
}

} // namespace zk
